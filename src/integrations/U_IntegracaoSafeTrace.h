// The traceability service's outside library: a shared library in the program's folder whose
// file name is a setting, with the export envioXML (service address, XML document, login,
// password in; the service's reply out, all zero-terminated ANSI texts). Loaded for each call
// and unloaded after it.
#pragma once

#include <string>

// The library's file name: the environment variable VS_SAFETRACE_BIBLIOTECA, else
// "biblioteca" in the section [safetrace] of the library's settings file, else
// "libDLLSafeTrace.so". A bare file name: it is always looked up in the program's folder.
std::string NomeBibliotecaSafeTrace();

// Calls envioXML with the four texts (UTF-8 here, ANSI at the library) and returns the reply
// in UTF-8. Raises Exception with "DLLSafeTrace não localizada na raiz da aplicação! Por favor
// verifique." when the file is absent, the system's message when it cannot be loaded or may
// be changed by other users, and "Falha na comunicação com o WebService Safe Trace " + message
// when the call fails (a missing entry point included).
std::string ChamaEnvioXMLSafeTrace(const std::string& url, const std::string& xml, const std::string& login,
                                   const std::string& senha);

// A reply holding "FALHA" in any letter case is a refusal; any other, an empty one included,
// is success.
bool RespostaSafeTraceRecusada(const std::string& resposta);
