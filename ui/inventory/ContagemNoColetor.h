#pragma once

class QWidget;

// The "Contagem" menu of a station without counting at the workbench: the message that sends
// the user to the collector and, when this installation runs the counting web service
// ([Coletor] in ArvioWMS.ini), its address and a QR code a phone opens with its camera.
void MostrarContagemNoColetor(QWidget *pai);
// True when this installation runs the counting web service ([Coletor] in ArvioWMS.ini).
bool ColetorConfigurado();
