#pragma once

#include "DefinicaoRelatorio.h"
#include "PaginaRelatorio.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

class Paginador;

// A report laid out into pages. Layout happens once: a quick first pass walks the data and
// remembers where each page starts (a few bytes per page) and how many there are; a page is
// then built on request from its starting point and only the last few built are kept. So a
// 100 000-row report never holds all its pages, and the preview shows page 1 at once.
//
// Detail callbacks run while counting and again when a page is built, so they must give the
// same rows for the same master row.
class DocumentoRelatorio
{
public:
    // The definition is copied (data sets are shared). The date and time printed by [DATE]
    // and [TIME] are those of the construction, so every page agrees.
    explicit DocumentoRelatorio(DefinicaoRelatorio definicao, QDateTime agora = QDateTime::currentDateTime());
    ~DocumentoRelatorio();
    DocumentoRelatorio(const DocumentoRelatorio &) = delete;
    DocumentoRelatorio &operator=(const DocumentoRelatorio &) = delete;

    const DefinicaoRelatorio &Definicao() const;
    // Fonts used by the primitives (PrimitivaPagina::fonte indexes it).
    const std::vector<FonteRelatorio> &Fontes() const;

    int TotalPaginas();                       // runs the counting pass on first use
    // Page indice (0-based, < TotalPaginas()); the reference lives until the next call.
    const PaginaRelatorio &Pagina(int indice);
    // Every page in order, built one at a time and not kept; fn returns false to stop.
    void ParaCadaPagina(const std::function<bool(const PaginaRelatorio &)> &fn);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};
