#pragma once
// U_KODRU, system helpers: opening and printing files through the shell, merging PDF files,
// running a program elevated, loading libraries, special folders and file names.
//
// Here the shell is the UI driver, PDF files are merged by the platform's merger (qpdf), so
// there is no merge library to install or register, and there is no elevation: a program run
// "as administrator" is handed to the shell with the verb "runas", which answers for it.

#include <string>
#include <vector>

#include "platform/rtl/Classes.h"

// True when the file exists and was handed to the shell (verb "open", normal window); false,
// without asking the shell, when it does not exist.
bool AbreArquivo(const std::string& Arquivo);
// The same with the verb "print" and a hidden window.
bool ImprimeArquivo(const std::string& Arquivo);

// Merges the PDF files of the list, in list order, into NomeArquivo in the temporary folder and
// sets Resultado to its path. A file that is missing or not a PDF, or an output that cannot be
// written, raises EPdfMergeError naming it; Resultado is then left as it was.
void MesclaPDF(const TStringList& Arquivos, const std::string& NomeArquivo, std::string& Resultado);
std::string MesclaPDF(const TStringList& Arquivos, const std::string& NomeArquivo);

// Hands the program to the shell with the verb "runas" and a hidden window; false when the
// shell refuses it.
bool ExecutaComoAdministrador(const std::string& Programa, const std::string& Parametros);
// Registers (or unregisters) a library that exports DllRegisterServer through
// "regsvr32 /s" ("/u"); a library that cannot be loaded is left alone without a word. Success
// is announced only when the registration really ran (MostraMensagem); a library without the
// registration function, or a refused registration, shows "Atenção não foi possível registrar
// a DLL ..." with the reason.
void RegistraDLL(const std::string& CaminhoRegsvr32, const std::string& ArquivoDLL, bool Registrar, bool MostraMensagem);
// Nothing to install: PDF files are merged by the platform's own merger.
void InstalaDLLsPDF(bool MostraMensagem);
// Whether the library can be loaded (it is unloaded again at once).
bool ExisteDLL(const std::string& Arquivo);

std::string PastaSistema();
// The folder of a CSIDL identifier; "" when there is none here.
std::string PastaEspecial(int CSIDL);
std::string PastaDadosComuns();
// The system folder followed by "/regsvr32.exe" when that file is there, else "".
std::string CaminhoRegsvr32();

// Every character Windows refuses in a file name (quotation mark, '*', '/', ':', '<', '>', '?',
// backslash, '|') replaced by "-".
std::string AjustaNomeArquivo(const std::string& Texto);
