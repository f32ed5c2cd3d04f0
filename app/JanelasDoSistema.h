#pragma once

class TfrmPrincipal;

// Wires the windows of the other modules into the shell: the user windows (login, password
// change, supervisor) and every window the menus open. Windows of modules not built yet stay
// unregistered and their menu items disabled.
void InstalarModulos(TfrmPrincipal &principal);
void DesinstalarModulos();
