#pragma once
// Freight documents (CTRC) selected in the host's freight form, printed one a page through the
// form's text printer on the pre-printed forms of two customers. The print job is closed and the
// form's list reopened whatever happened; an error then goes on to the caller.

class TF_Fretes_CTRC;

void ImprimeFreteCTRCLindamar(TF_Fretes_CTRC*& Form);
void ImprimeFreteCTRCCorvessa(TF_Fretes_CTRC*& Form);
