// The document-type control: the company's e-document settings, the manager factory and the
// set-up of the vendor's components.

#include "src/edoc/U_ControleTipoDocumento.h"

#include <filesystem>
#include <memory>

#include "platform/data/DBTables.h"
#include "platform/edoc_vendor/Componentes.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_GeraNFe.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// The caller still has to bind the parameters and open the query; the pointer's deleter frees it
// at the end of the scope.
QueryPtr NovaConsulta(const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// The settings of the company, shared by the load and MensageiroEmpresa: the columns of
// kParametros in their order, empty without a row. A run (one action without the user) reads them
// once.
const char* const kParametros =
    "SELECT E.UF, KODRU.SO_NUMERO(E.CGC) CNPJ, P.ARQUIVO_SERVIDORES_HOM as ArquivoServidoresHom,\r\n"
    "       P.ARQUIVO_SERVIDORES_PROD as ArquivoServidoresProd, P.DIRETORIO_ESQUEMAS as DiretorioEsquemas,\r\n"
    "       P.DIRETORIO_TEMPLATES as DiretorioTemplates, P.DIRETORIO_LOG as DiretorioLog,\r\n"
    "       P.DIRETORIO_XML_DEST as Destinatario, P.TIPO_CERTIFICADO as TipoCertificado,\r\n"
    "       P.CAMINHO_CERTIFICADO as CaminhoCertificado, P.SENHA_CERTIFICADO as SenhaCertificado,\r\n"
    "       P.IDENTIFICACAO_AMBIENTE_NFE as Ambiente, P.MENSAGEIRO, ES.FUSO_HORARIO, P.ARQUIVO_LOGO\r\n"
    "  FROM KODRU_NFE.PARAMETROS P, KODRU_FIS.EMPRESA E, KODRU_MAT.ESTADO ES\r\n"
    " WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA\r\n"
    "   AND P.CODIGO_EMPRESA = :P_CODIGO_EMPRESA\r\n"
    "   AND E.UF = ES.UF (+)";
// Zero-based positions in the SELECT list above: MENSAGEIRO is the 13th column, hence 12. A column
// added or moved there shifts these without any compile error.
enum { kUF = 0, kCNPJ = 1, kCaminhoCertificado = 9, kSenhaCertificado = 10, kMensageiro = 12, kArquivoLogo = 14 };

std::vector<Variant> ParametrosEmpresa(double codigo_empresa) {
    return LinhaCatalogo("KODRU_NFE.PARAMETROS", kParametros, FloatToStr(codigo_empresa),
                         [&](TQuery& q) { q.ParamByName("P_CODIGO_EMPRESA")->SetAsFloat(codigo_empresa); });
}

// One set of settings for the whole module. Configura reads it, so the load for the right company
// must come before any component is set up.
TConfiguracaoEdoc g_configuracao;
TCriaGerenciadorEdoc g_criaEDoc;
TCriaGerenciadorEdocNativo g_criaEDocNativo;

// Steps shared by the four kinds: the file beside the executable, then the company over it.
template <class C>
void Configura(C& componente, const char* arquivo, TspdImpressaoSettings C::*impressao) {
    const std::string caminho = vs::os::ExecutableFolder() + arquivo;
    // Returning here also skips the company values, so the component gets no CNPJ or certificate
    // from this function.
    if (!std::filesystem::is_regular_file(caminho)) return;
    componente.AtualizarArquivoServidores = false;
    componente.LoadConfig(caminho);
    // These must follow LoadConfig, or the file's values would win. They are written even when
    // empty, so a company without a row blanks what the file gave.
    componente.CNPJ = g_configuracao.CNPJ;
    componente.UF = g_configuracao.UF;
    componente.CaminhoCertificado = g_configuracao.CaminhoCertificado;
    componente.SenhaCertificado = g_configuracao.SenhaCertificado;
    // The logo is the exception: an empty one leaves the file's logo in place. The member pointer
    // is needed because each kind names its print settings differently.
    if (!g_configuracao.ArquivoLogo.empty()) (componente.*impressao).LogotipoEmitente = g_configuracao.ArquivoLogo;
}

template <class C>
C* CriaComponente(int codigo_empresa, void (*configura)(C&)) {
    // Held by the smart pointer until configured, so an exception in the load or the set-up frees
    // it. As a side effect the module settings become this company's.
    std::unique_ptr<C> c(new C(nullptr));
    CarregaConfiguracaoEdoc(codigo_empresa);
    configura(*c);
    return c.release();
}

[[noreturn]] void TelaAusente(const std::string& tela, const std::string& descricao) {
    throw EInvalidOperation("O gerenciador de e-documentos " + descricao + " (tela " + tela +
                            ") não está disponível nesta versão da biblioteca.");
}

}  // namespace

// ---------------------------------------------------------------- settings

void CarregaConfiguracaoEdoc(double codigo_empresa) {
    const std::vector<Variant> p = ParametrosEmpresa(codigo_empresa);
    // Filled apart and moved in at the end: if the query raises, the previous settings stay whole,
    // and without a row nothing of the previous company remains.
    TConfiguracaoEdoc c;
    if (!p.empty()) {
        c.Mensageiro = VarToStr(p[kMensageiro]);
        c.CNPJ = VarToStr(p[kCNPJ]);
        c.UF = VarToStr(p[kUF]);
        c.CaminhoCertificado = VarToStr(p[kCaminhoCertificado]);
        c.SenhaCertificado = VarToStr(p[kSenhaCertificado]);
        c.ArquivoLogo = VarToStr(p[kArquivoLogo]);
    }
    g_configuracao = std::move(c);
}

std::string MensageiroEmpresa(int codigo_empresa) {
    const std::vector<Variant> p = ParametrosEmpresa(codigo_empresa);
    return p.empty() ? std::string() : VarToStr(p[kMensageiro]);
}

const TConfiguracaoEdoc& ConfiguracaoEdoc() { return g_configuracao; }

// ---------------------------------------------------------------- managers

TGeraNFe GeraNFe;

// A later registration replaces the earlier one; an empty function makes the factory refuse again.
void RegistraGerenciadorEdoc(TCriaGerenciadorEdoc cria) { g_criaEDoc = std::move(cria); }
void RegistraGerenciadorEdocNativo(TCriaGerenciadorEdocNativo cria) { g_criaEDocNativo = std::move(cria); }

IImplementsEdoc* CriaGerenciadorEdoc(unsigned char /*Opcao*/, double codigo_empresa) {
    // Must come first: the choice below depends on Mensageiro, and the component set-up reads the
    // same settings.
    CarregaConfiguracaoEdoc(codigo_empresa);
    // An exact comparison: "m", "M " and the empty value of a company without parameters all lead
    // to the in-process manager.
    if (g_configuracao.Mensageiro == "M") {
        if (!g_criaEDoc) TelaAusente("TF_eDoc", "pelo serviço do fornecedor");
        return g_criaEDoc();
    }
    if (!g_criaEDocNativo) TelaAusente("TF_eDoc_Nativo", "com os componentes locais");
    TGerenciadorEdocNativo g = g_criaEDocNativo();
    // A component the creator left null is skipped.
    if (g.spdNFe) ConfiguraComponenteNFe(*g.spdNFe);
    if (g.spdCTe) ConfiguraComponenteCTe(*g.spdCTe);
    if (g.spdMDFe) ConfiguraComponenteMDFe(*g.spdMDFe);
    return g.gerenciador;
}

// ---------------------------------------------------------------- components

void ConfiguraComponenteNFe(TspdNFe& spdNFe) { Configura(spdNFe, "nfeConfig.ini", &TspdNFe::DanfeSettings); }
void ConfiguraComponenteCTe(TspdCTe& spdCTe) { Configura(spdCTe, "cteConfig.ini", &TspdCTe::DacteSettings); }
void ConfiguraComponenteMDFe(TspdMDFe& spdMDFe) { Configura(spdMDFe, "mdfeConfig.ini", &TspdMDFe::DAMDFESettings); }
void ConfiguraComponenteNFCe(TspdNFCe& spdNFCe) { Configura(spdNFCe, "nfceConfig.ini", &TspdNFCe::DanfceSettings); }

TspdNFe* CriaComponenteNFe(int codigo_empresa) { return CriaComponente<TspdNFe>(codigo_empresa, ConfiguraComponenteNFe); }
TspdCTe* CriaComponenteCTe(int codigo_empresa) { return CriaComponente<TspdCTe>(codigo_empresa, ConfiguraComponenteCTe); }
TspdNFCe* CriaComponenteNFCe(int codigo_empresa) {
    return CriaComponente<TspdNFCe>(codigo_empresa, ConfiguraComponenteNFCe);
}

// ---------------------------------------------------------------- small services

std::string FusoHorarioUF(const std::string& UF) {
    QueryPtr q = NovaConsulta("select fuso_horario from kodru_mat.estado where uf = :pUF");
    q->ParamByName("pUF")->SetAsString(UF);
    q->Open();
    return q->IsEmpty() ? std::string() : q->FieldByName("fuso_horario")->AsString();
}

std::string PastaTemporaria() {
    try {
        return vs::os::TempFolder();
    } catch (const std::exception&) {
        // The failure is swallowed, so callers must expect "": a file name appended to it becomes
        // a relative path.
        return "";
    }
}
