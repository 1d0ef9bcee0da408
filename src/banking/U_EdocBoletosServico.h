#pragma once
// Installs the boleto service client and the issuing form's print as the e-document screens'
// boleto routines (src/edoc/U_eDocDocumentos.h). Called at the library's start-up.
void RegistraBoletosServicoEdoc();
