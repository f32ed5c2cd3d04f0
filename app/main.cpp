#include "Inicializacao.h"

int main(int argc, char **argv) { return Inicializacao::Executar(argc, argv); }
