#pragma once

// Whether the database engine has a server process list that ManutencaoBanco can show and
// end (the server engine); the embedded database has none.
bool ProcessosServidorDisponiveis();
