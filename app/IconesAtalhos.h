#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the shortcut bar, in colour (the buttons grey them themselves), from the
// program's resources.
namespace IconesAtalhos {

enum class Figura { Novo, Salvar, Cancelar, Excluir, Pesquisar, Imprimir, Exportar, LogOn, Contato, Fechar, Janelas };

QPixmap Desenhar(Figura figura, int largura = 36, int altura = 34);
// The logo centred in the client area.
QPixmap Logo();

}
