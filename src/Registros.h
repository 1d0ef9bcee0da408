// The areas' explicit registrations, made when the library loads (the SOAP contracts, the boleto
// kit's banks, the screens' factories), and their undoing at unload. The library's start-up
// calls them; so does a test that builds the screens as the loaded library has them.
#pragma once

void RegistraAreas();
void DesregistraAreas();
