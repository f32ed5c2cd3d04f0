#include "PlanilhaXml.h"
