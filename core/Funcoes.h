#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class ResultSet;

// --- passwords

// Turns a password into its stored form and the stored form back into the password: every
// 16-bit character is combined by exclusive-or with each character of the key in turn, so
// applying it twice gives the text back. The result may hold control characters or NUL.
QString EmbaralharSenha(const QString &texto);

// The key of EmbaralharSenha: 15 letters or digits. Every workstation that shares a database
// must use the same key, or the passwords stored by one cannot be read by another; changing
// it makes every stored password unreadable. A built-in key is used unless the
// configuration file overrides it.
QString ChaveSenha();
// Throws Erro when the key is not 15 letters or digits, or when it would leave passwords
// unchanged (its characters cancel each other out).
void DefinirChaveSenha(const QString &chave);
// Reads [Seguranca] ChaveSenha of the configuration file (ArvioWMS.ini) when present; the
// current key stays otherwise.
void CarregarChaveSenha(const QString &arquivoIni);

// --- address codes

// A stored address code in its display form. The mask is "pattern;literals;blank" as in an
// edit control: the pattern characters L, A and C take two digits of the value and show the
// letter of that alphabet position ("99" stays "99"); l, a, c, 0, 9 and # take one character;
// "\" makes the next character literal, ">" and "<" switch to upper and lower case, "<>"
// switches back, "!" is ignored, "_" shows a blank; any other character is a literal. The
// value never holds the literals, whatever the literal flag says. Positions the value does not
// reach are shown blank, keeping the mask's full width ("A.02.  .  "), as the edit control
// does. A mask without ";" takes nothing from the value. A blank value or mask gives the
// value unchanged. Throws Erro when a letter position does not hold a number.
QString FormatarMascara(const QString &valor, const QString &mascara);

// A typed address in its stored form: upper case, no dots, and a leading letter (with every
// other occurrence of it) replaced by its two-digit alphabet position ("b.4.5" gives "0245").
QString NormalizarEndereco(const QString &texto);

// --- text filters for search statements

QString SomenteDigitos(const QString &texto);     // only 0 to 9
QString LimparEndereco(const QString &texto);     // only 0 to 9, a to z, A to Z
QString OcultarEspacos(const QString &texto);     // no blanks at all, no surrounding white space
void CuringaSeVazio(QString &texto);              // trimmed; "%" when that leaves nothing

// --- dates and times

// The text read as a date in the Brazilian format (dd/MM/yyyy, day and month may have one
// digit). Throws Erro(campo + " inválida!") when it is not a date.
QDate ValidarData(const QString &texto, const QString &campo);

// The time between two moments as "51:04:05" (hours at least two digits), or with comDias
// and at least one whole day "2d 03:04:05". Milliseconds are dropped.
QString TempoDecorrido(bool comDias, const QDateTime &a, const QDateTime &b);

// --- grid helpers

// Title click: makes the field the first ascending sort key, keeping the earlier keys behind
// it (" A " then " B ; A " then " A ; B ").
void OrdenarColuna(ResultSet &cds, const QString &campo);

// Toggles a 0/1 field of the current row (any other value stays) and posts the row; does
// nothing when there is no current row.
void InverterMarcacao(ResultSet &cds, const QString &campo);
