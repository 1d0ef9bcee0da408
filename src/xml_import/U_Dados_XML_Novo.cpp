/*
 * Runs a modal dialog that obtains one fiscal XML document, vets it and hands it to an import
 * form. ImportaXML comes first: it loads the company's service settings into the fields that later
 * requests read, then shows the dialog. B_ImportaClick gets the text by access key, by file or by
 * folder search, and these routes meet in inicializaDePara, which returns a loaded form for Mostra
 * to show and free. The two radio groups hold the mode, and rdgTipoDocumentoClick derives the
 * visible controls from them. Refusals leave as a silent abort after their message, while other
 * failures travel as an Exception with text.
 */
#include "src/xml_import/U_Dados_XML_Novo.h"

#include <memory>

#include "platform/net/Http.h"
#include "platform/os/Files.h"
#include "platform/os/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_Global_Form.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/xml_import/AceiteDocumento.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/GeracaoImportacao.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos.h"

using namespace vs::xml_import;

TF_Dados_XML_Novo* F_Dados_XML_Novo = nullptr;

namespace {

constexpr const char* kChavePreferencias = "Software\\Velmorra\\preferencias\\NotaEntradaImportacaoXML";

constexpr const char* kNaoEncontrada =
    "Nota Fiscal não encontrada! \r\nPor favor, verifique estes passos:\r\n\r\n1) Integridade do XML ( Pode estar "
    "corrompido).\r\n2) Está salvo em formato ANSI.\r\nCaso afirmativo siga os seguintes passos:\r\n1) Descarte o XML "
    "enviado pelo fornecedor.\r\n2) Efetue o download do XML no site da receita federal utilizando a chave de acesso da "
    "nota e o Certificado Digital.\r\n3) Salve em formato ANSI.\r\n4) Importe novamente na pasta do edoc.\r\n5) Tente "
    "novamente.";

void Aviso(const std::string& Texto, int Icone = MB_ICONWARNING) { Application->MessageBox(Texto, "Atenção", Icone); }

// Shows the message, then raises EAbort through Abort, so the handlers in B_ImportaClick can tell
// an already reported refusal from a failure that still needs its own box. Being noreturn, it lets
// callers use the checked value straight after the test.
[[noreturn]] void Recusa(const std::string& Texto, int Icone = MB_ICONWARNING) {
    Aviso(Texto, Icone);
    Abort();
}

// A supplier's file, refused for its size before it is read.
std::string LeArquivo(const std::string& Arquivo) {
    std::string texto;
    // An empty reason means the document was accepted and texto holds it, so the return below is
    // reached only for accepted files.
    if (std::string motivo = LeDocumentoRecebido(Arquivo, texto); !motivo.empty())
        Recusa("Documento recusado: " + motivo, MB_ICONERROR);
    return texto;
}

// Adds the extension only when there is none: "nota" becomes "nota.xml", while "nota.txt" stays as
// it is. Applying it twice changes nothing, so the exit handler and the import may both call it.
std::string ComXml(std::string Nome) {
    if (ExtractFileExt(Nome).empty()) Nome += ".xml";
    return Nome;
}

// Encodes a query value byte by byte, so that a group name holding '&' or '=' cannot split the
// URL's parameters. The high and low halves of the byte pick the two hex digits: '/' is 0x2F,
// which gives 2 and 15, hence "%2F".
std::string PercentCodifica(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters twice: std::isalnum is undefined for negative values other than
    // EOF, and a negative byte would give a negative index into hex.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// Builds the controls in code and starts in NF-e mode (index 0), which is why the file and folder
// controls begin hidden and the file/folder choice begins disabled. Handlers capture this, and the
// components are created with this form as owner.
TF_Dados_XML_Novo::TF_Dados_XML_Novo(TComponent* AOwner) : TF_Single_Form5(AOwner) {
    SetName("F_Dados_XML_Novo");
    SetCaption("Dados XML");
    RGPTIPO = NovoComponente<TRadioGroup>(this, this, "RGPTIPO");
    RGPTIPO->Items()->Add("NFe");
    RGPTIPO->Items()->Add("CTe");
    RGPTIPO->SetItemIndex(0);
    RGPTIPO->OnClick = [this](TObject* s) { rdgTipoDocumentoClick(s); };
    RGTipoImportacao = NovoComponente<TRadioGroup>(this, this, "RGTipoImportacao");
    RGTipoImportacao->Items()->Add("Arquivo");
    RGTipoImportacao->Items()->Add("Pasta");
    RGTipoImportacao->SetItemIndex(0);
    RGTipoImportacao->SetEnabled(false);
    RGTipoImportacao->OnClick = [this](TObject* s) { RGTipoImportacaoClick(s); };
    lblComando = NovoComponente<TLabel>(this, this, "lblComando");
    lblComando->SetCaption("Chave de Acesso");
    // Paths may be longer than a key: only the key fields keep their 44 characters.
    edt_ChaveAcesso = NovoComponente<TEdit>(this, this, "edt_ChaveAcesso");
    edt_ChaveAcesso->OnExit = [this](TObject* s) { edt_ChaveAcessoExit(s); };
    b_arquivo = NovoComponente<TButton>(this, this, "b_arquivo");
    b_arquivo->SetVisible(false);
    b_arquivo->OnClick = [this](TObject* s) { b_arquivoClick(s); };
    btnImportacaoPasta = NovoComponente<TButton>(this, this, "btnImportacaoPasta");
    btnImportacaoPasta->SetVisible(false);
    btnImportacaoPasta->OnClick = [this](TObject*) { EscolhePasta(edt_ChaveAcesso, "caminho"); };
    lblChaveAcesso = NovoComponente<TLabel>(this, this, "lblChaveAcesso");
    lblChaveAcesso->SetCaption("Chave de Acesso");
    lblChaveAcesso->SetVisible(false);
    edtChaveAcesso = NovoComponente<TEdit>(this, this, "edtChaveAcesso");
    edtChaveAcesso->SetMaxLength(44);
    edtChaveAcesso->SetVisible(false);
    // The handler is shared with edt_ChaveAcesso and works on that edit's text, not on the key
    // typed here.
    edtChaveAcesso->OnExit = [this](TObject* s) { edt_ChaveAcessoExit(s); };
    lblCaminhoBackup = NovoComponente<TLabel>(this, this, "lblCaminhoBackup");
    lblCaminhoBackup->SetCaption("Mover para");
    lblCaminhoBackup->SetVisible(false);
    edtCaminhoBackup = NovoComponente<TEdit>(this, this, "edtCaminhoBackup");
    edtCaminhoBackup->SetVisible(false);
    // A typed backup folder is remembered here; one picked with the button is stored by
    // EscolhePasta. An empty field does not overwrite the remembered folder.
    edtCaminhoBackup->OnExit = [this](TObject*) {
        if (RGPTIPO->ItemIndex() == 1 && !edtCaminhoBackup->Text().empty())
            salvarRegistro(edtCaminhoBackup->Text(), "caminhoBackup");
    };
    btnCaminhoBackup = NovoComponente<TButton>(this, this, "btnCaminhoBackup");
    btnCaminhoBackup->SetVisible(false);
    btnCaminhoBackup->OnClick = [this](TObject*) { EscolhePasta(edtCaminhoBackup, "caminhoBackup"); };
    // F3 clicks the edit's chooser, only while the chooser is shown.
    auto f3 = [](TButton* b) {
        // The button pointer is copied into the handler when f3 is called, so these assignments
        // must stay below the creation of the buttons they name.
        return [b](TObject*, Word& Key, TShiftState) {
            if (Key == VK_F3 && b->Visible()) b->Click();
        };
    };
    edt_ChaveAcesso->OnKeyDown = f3(b_arquivo);
    edtChaveAcesso->OnKeyDown = f3(b_arquivo);
    edtCaminhoBackup->OnKeyDown = f3(btnCaminhoBackup);
    B_Importa = NovoBotaoBarra(this, ToolBar1, "B_Importa", "&Importa", "Importar arquivo", 70, 26);
    B_Importa->OnClick = [this](TObject* s) { B_ImportaClick(s); };
    Importar1 = NovoItemMenu(this, PopupMenu3, "Importar1", "Importa", "");
    Importar1->OnClick = [this](TObject* s) { B_ImportaClick(s); };
    // Only prepares the query. Its parameters are filled and it is opened at the point of use,
    // after a Close, because the same object serves repeated imports.
    auto query = [this](const char* nome, const char* sql) {
        auto* q = NovoComponente<TQuery>(this, nullptr, nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        return q;
    };
    Q_ParametrosEDoc = query(
        "Q_ParametrosEDoc",
        "SELECT P.XML_USUARIO, P.XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_SENHA, P.EDOC_SERIE_SCAN, "
        "P.EDOC_MOTIVOS_CONTINGENCIA, P.EDOC_DELIMITADOR, KODRU.SO_NUMERO(E.CGC) CNPJ, P.IDENTIFICACAO_AMBIENTE_NFE, E.UF "
        "FROM KODRU_NFE.PARAMETROS P, KODRU_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
        "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_ConsultaNota = query("Q_ConsultaNota",
                           "SELECT NOTA_ENTRADA, DATA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "
                           "AND CHAVE_ACESSO_NFE = :CHAVE");
    Q_CNPJDestinatario = query("Q_CNPJDestinatario", "SELECT CGC FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    XMLDocument1 = NewXMLDocument();
    OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    // The first live instance takes the global and later ones leave it alone; the destructor
    // clears it only for the instance that holds it, so destroying a second dialog does not unset
    // the first.
    if (!F_Dados_XML_Novo) F_Dados_XML_Novo = this;
}

TF_Dados_XML_Novo::~TF_Dados_XML_Novo() {
    if (F_Dados_XML_Novo == this) F_Dados_XML_Novo = nullptr;
}

// Entry point: loads the settings for the given company, then blocks in ShowModal until the dialog
// closes. The settings are checked before the dialog appears, so even a CT-e read from disk needs
// them filled in.
void TF_Dados_XML_Novo::ImportaXML(TObject*, const Variant& CodigoEmpresa) {
    Q_ParametrosEDoc->Close();
    Q_ParametrosEDoc->ParamByName("CODIGO_EMPRESA")->SetValue(CodigoEmpresa);
    Q_ParametrosEDoc->Open();
    codEmpresa = CodigoEmpresa;
    auto campo = [&](const char* nome) { return Q_ParametrosEDoc->FieldByName(nome); };
    // Checked in this order, and the first missing one is reported. When the company has no
    // parameter row at all, the message is therefore the one about the host.
    const std::pair<const char*, const char*> exigidos[] = {
        {"XML_HOST", "Atenção! Host não configurado!"},       {"XML_PORTA", "Atenção! Porta não configurada!"},
        {"XML_GRUPO", "Atenção! Grupo não configurado!"},     {"XML_USUARIO", "Atenção! Usuario não configurado!"},
        {"XML_SENHA", "Atenção! Senha não configurada!"},     {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"}};
    for (const auto& [nome, mensagem] : exigidos)
        if (Q_ParametrosEDoc->IsEmpty() || campo(nome)->IsNull()) throw Exception(mensagem);
    delimitador = campo("EDOC_DELIMITADOR")->AsString();
    AmbienteNFe_ = campo("IDENTIFICACAO_AMBIENTE_NFE")->AsString();
    xmlGrupo_ = campo("XML_GRUPO")->AsString();
    xmlUsuario_ = campo("XML_USUARIO")->AsString();
    xmlSenha_ = campo("XML_SENHA")->AsString();
    cnpjEmpresa_ = campo("CNPJ")->AsString();
    ufEmpresa_ = campo("UF")->AsString();
    // The credentials go out with basic authentication: over TLS unless the host names its own
    // scheme.
    std::string host = Trim(campo("XML_HOST")->AsString());
    ServerURL = (StartsText("http", host) ? host : "https://" + host) + ":" + campo("XML_PORTA")->AsString();
    if (FNotaEntradaNovo) {
        RGPTIPO->SetItemIndex(1);
        RGPTIPO->SetEnabled(false);
    } else {
        RGPTIPO->SetItemIndex(0);
    }
    // Called directly so that the captions and fields are reset on every opening, even when the
    // selected index did not change. This clears a key left from the previous use.
    rdgTipoDocumentoClick(RGPTIPO);
    ShowModal();
}

void TF_Dados_XML_Novo::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    FocaControle(edt_ChaveAcesso);
    // Reading an NF-e from a local file is for development only, and only where the setting
    // allows it; the dialog always opens without it.
    vAtivaModoDesenvolvedor = false;
    SetCaption("Dados XML");
}

// Ctrl+Shift+M toggles developer mode; the set is compared as a whole, so an extra Alt does not
// match.
void TF_Dados_XML_Novo::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (Key != 'M' || Shift != TShiftState{ssCtrl, ssShift}) return;
    // The setting is consulted only when turning the mode on, so it can be turned off even if the
    // setting was withdrawn meanwhile.
    if (!vAtivaModoDesenvolvedor && VarToStr(ValorConfiguracao("PERMITE_XML_LOCAL_DESENVOLVEDOR")) != "1") return;
    vAtivaModoDesenvolvedor = !vAtivaModoDesenvolvedor;
    SetCaption(vAtivaModoDesenvolvedor ? "Dados XML - Modo Desenvolvedor Ativado" : "Dados XML");
}

// Derives the captions, visibility and contents from the two radio groups. Both groups' handlers
// and ImportaXML come through here, so a new control that depends on the mode belongs in this
// method.
void TF_Dados_XML_Novo::rdgTipoDocumentoClick(TObject*) {
    const bool cte = RGPTIPO->ItemIndex() == 1;
    // RGTipoImportacao keeps its index while disabled, so the document type has to be tested too;
    // otherwise NF-e would inherit a folder choice made earlier for CT-e.
    const bool pasta = cte && RGTipoImportacao->ItemIndex() == 1;
    lblComando->SetCaption(cte ? (pasta ? "Caminho" : "Arquivo XML") : "Chave de Acesso");
    RGTipoImportacao->SetEnabled(cte);
    b_arquivo->SetVisible(cte && !pasta);
    btnImportacaoPasta->SetVisible(pasta);
    for (TControl* c : std::initializer_list<TControl*>{lblChaveAcesso, edtChaveAcesso, lblCaminhoBackup, edtCaminhoBackup,
                                                        btnCaminhoBackup})
        c->SetVisible(pasta);
    // One edit holds a key, a file name or a folder depending on the mode, so its text is replaced
    // at each switch. Folder mode restores the remembered paths; the other modes start blank.
    if (pasta) {
        edt_ChaveAcesso->SetText(carregarRegistro("caminho"));
        edtCaminhoBackup->SetText(carregarRegistro("caminhoBackup"));
    } else {
        edt_ChaveAcesso->SetText("");
    }
    edtChaveAcesso->SetText("");
}

void TF_Dados_XML_Novo::RGTipoImportacaoClick(TObject* Sender) { rdgTipoDocumentoClick(Sender); }

void TF_Dados_XML_Novo::b_arquivoClick(TObject*) {
    std::unique_ptr<TOpenDialog, TComponentFree> d(Create<TOpenDialog>(nullptr));
    d->SetFilter("xml|*.xml");
    if (!d->Execute()) return;
    if (RGTipoImportacao->ItemIndex() == 0) edt_ChaveAcesso->SetText(ComXml(d->FileName()));
}

// Campo names the registry value that supplies the starting folder and receives the chosen one.
// Cancelling leaves both the edit and the stored value untouched.
void TF_Dados_XML_Novo::EscolhePasta(TEdit* Destino, const std::string& Campo) {
    std::string pasta = carregarRegistro(Campo);
    if (!SelectDirectory("Selecione uma pasta", "", pasta)) return;
    Destino->SetText(pasta);
    salvarRegistro(pasta, Campo);
}

// Remembers the CT-e path; with NF-e selected it returns at once, so an access key is never
// written to the registry. The extension is completed only in file mode, since a folder name must
// stay as typed.
void TF_Dados_XML_Novo::edt_ChaveAcessoExit(TObject*) {
    if (RGPTIPO->ItemIndex() != 1 || edt_ChaveAcesso->Text().empty()) return;
    if (RGTipoImportacao->ItemIndex() == 0) edt_ChaveAcesso->SetText(ComXml(edt_ChaveAcesso->Text()));
    salvarRegistro(edt_ChaveAcesso->Text(), "caminho");
}

// Stores the value under the current Windows user, creating the key on first use. Exceptions pass
// to the caller, unlike in carregarRegistro.
void TF_Dados_XML_Novo::salvarRegistro(const std::string& dir, const std::string& campo) {
    auto r = std::make_unique<TRegistry>();
    r->SetRootKey(HKEY_CURRENT_USER);
    r->OpenKey(kChavePreferencias, true);
    r->WriteString(campo, dir);
    r->CloseKey();
}

// A missing key or a failed read gives an empty string, so the dialog can open without any
// remembered path.
std::string TF_Dados_XML_Novo::carregarRegistro(const std::string& campo) {
    try {
        auto r = std::make_unique<TRegistry>();
        r->SetRootKey(HKEY_CURRENT_USER);
        if (!r->OpenKeyReadOnly(kChavePreferencias)) return {};
        return r->ReadString(campo);
    } catch (const Exception&) {
        return {};
    }
}

// Separates an error reply from a document: text without "EXCEPTION", in any letter case, passes
// silently. Otherwise it throws, so it must run before the text is treated as XML. A not-found
// reply is replaced by the instructions in kNaoEncontrada.
void TF_Dados_XML_Novo::verificaRetornoManager(const std::string& retorno) {
    std::string maiusculo = UpperCase(retorno);
    if (maiusculo.find("EXCEPTION") == std::string::npos) return;
    if (maiusculo.find("ESPDMANNFEHANDLENOTFOUNDEXCEPTION") != std::string::npos) {
        Aviso(kNaoEncontrada);
        throw Exception(kNaoEncontrada);
    }
    std::string resto = retorno;
    // Drops up to two leading fields to leave the readable part. With the delimiter "|",
    // "EXCEPTION|Tipo|Falha" becomes "Tipo|Falha" and then "Falha". If a delimiter is not found,
    // the text stays as it is.
    for (int i = 0; i < 2 && !delimitador.empty(); ++i) {
        std::size_t p = resto.find(delimitador);
        if (p != std::string::npos) resto = resto.substr(p + 1);
    }
    throw Exception(resto);
}

// Finds the layout version from whichever argument suits the selected type: sfile is the CT-e text
// and retorno the NF-e text. The choice follows RGPTIPO, not the arguments, so the caller's
// species must agree with the radio group.
std::string TF_Dados_XML_Novo::retornaVersao(const std::string& sfile, const std::string& retorno) {
    if (RGPTIPO->ItemIndex() == 1) {
        // The document object is reused between imports, so it is deactivated before the new text
        // is loaded. The 2.00 binding serves here to read the version attribute of any CT-e.
        XMLDocument1->SetActive(false);
        XMLDocument1->LoadFromXML(sfile);
        DocXMLCTe = procCTe_v200::GetcteProc200(XMLDocument1);
        return DocXMLCTe->Get_Versao();
    }
    // The NF-e version comes from a plain text search, without parsing. The first match in this
    // order wins, and an empty string means none of the three was found.
    if (retorno.find("versao=\"2.00\"") != std::string::npos) return "2.00";
    if (retorno.find("versao=\"4.00\"") != std::string::npos) return "4.00";
    if (retorno.find("versao=\"3.10\"") != std::string::npos) return "3.10";
    return "";
}

TQuadroImportacaoXml* TF_Dados_XML_Novo::inicializaDePara(const std::string& Texto,
                                                                              const std::string& sEspecie) {
    // Every source (the manager service, a file, a folder, developer mode) gets the inbox's checks.
    if (const TAceiteDocumento aceite = AceiteDocumentoRecebido(Texto, codEmpresa.AsFloat()); !aceite.aceito)
        Recusa("Documento recusado: " + aceite.motivo, MB_ICONERROR);
    // The species decides which argument carries the text; the other stays empty because
    // retornaVersao does not read it in that mode.
    std::string versao = sEspecie == "NFE" ? retornaVersao("", Texto) : retornaVersao(Texto, "");
    // The layout chooses the generation of the import form.
    auto* f = CriaFormularioImportacao(this, sEspecie, versao);
    if (!f) Recusa("Versão de XML não suportada! Apenas permitida versão 2.00, 3.10 e 4.00 do layout da NFe!");
    // The form is still a raw pointer here, so a failure while loading or binding must free it
    // before the exception goes on. ExecutaWS comes after the document is in place. On success the
    // caller takes over the form and has to free it.
    try {
        PoeDocumentoRecebido(*f->XMLDocument1, Texto);  // the acceptance's parse
        f->ExecutaWS(sEspecie);
    } catch (...) {
        f->Free();
        throw;
    }
    return f;
}

// The installment file found by the folder search goes to the backup folder byte for byte.
void TF_Dados_XML_Novo::moverXML() {
    // Works from the paths that B_ImportaClick stored, not from the edits. Outside the CT-e folder
    // mode, or before a file was found, it does nothing; a source file that is already gone also
    // ends it quietly, so a repeated call is harmless.
    if (RGPTIPO->ItemIndex() != 1 || RGTipoImportacao->ItemIndex() != 1 || NomeArquivoPasta.empty()) return;
    std::string origem = IncludeTrailingPathDelimiter(CaminhoChaveAcesso) + NomeArquivoPasta;
    if (!FileExists(origem)) return;
    std::string destino = IncludeTrailingPathDelimiter(CaminhoChaveAcessoBackup) + NomeArquivoPasta;
    // The copy must succeed before the original is deleted; on failure the exception leaves the
    // source where it was.
    if (!CopyFile(origem, destino, false)) throw Exception("Não foi possível copiar o arquivo para " + destino);
    DeleteFile(origem);
}

// Fetches the NF-e text for a key with the settings loaded by ImportaXML. A successful HTTP status
// does not prove that a document came back, so the caller passes the body through
// verificaRetornoManager.
std::string TF_Dados_XML_Novo::BuscaXMLManager(const std::string& Chave) {
    vs::net::THttpRequest r;
    r.Url = ServerURL + "/ManagerAPIWeb/nfe/xml?ChaveNota=" + PercentCodifica(Chave) + "&encode=true&grupo=" +
            PercentCodifica(xmlGrupo_) + "&cnpj=" + PercentCodifica(cnpjEmpresa_);
    r.Headers = {{"Accept", "text/html, */*"}, {"encode", "true"}, {"cnpj", cnpjEmpresa_}, {"grupo", xmlGrupo_}};
    r.UserName = xmlUsuario_;
    r.Password = xmlSenha_;
    // A document larger than the import takes is refused as its answer begins, not read whole.
    r.MaxResponseBytes = TamanhoMaximoDocumento();
    vs::net::THttpResponse resposta;
    try {
        resposta = vs::net::THttpClient().Send(r);
    } catch (const vs::net::ENetRespostaGrande&) {
        Recusa("Documento recusado: documento acima do limite de " + std::to_string(r.MaxResponseBytes) +
                   " bytes (tamanho_maximo_xml)",
               MB_ICONERROR);
    }
    // The status and body go into the exception text, which B_ImportaClick shows to the user.
    if (!resposta.IsSuccess())
        throw Exception("HTTP " + IntToStr(resposta.StatusCode) + " " + resposta.StatusText + " - " + resposta.Body);
    return resposta.Body;
}

// Takes ownership of the form and frees it when the modal loop ends or throws, so callers must not
// touch the pointer afterwards. The company, key and species are set before ShowModal because the
// form is in use from then on.
void TF_Dados_XML_Novo::Mostra(TQuadroImportacaoXml* f, const std::string& Chave,
                               const std::string& Especie) {
    std::unique_ptr<TQuadroImportacaoXml, TComponentFree> form(f);
    form->CodigoEmpresa = codEmpresa.AsFloat();
    form->UfEmpresa = ufEmpresa_;
    form->nChaveAcesso = Chave;
    form->nEspecie = Especie;
    form->ShowModal();
    FocaControle(edt_ChaveAcesso);
}

// Validates the input for the current mode, then follows one of three branches: CT-e folder, CT-e
// file or NF-e. The first two return early; only NF-e goes through the duplicate, recipient and
// supplier checks below.
void TF_Dados_XML_Novo::B_ImportaClick(TObject*) {
    const bool cte = RGPTIPO->ItemIndex() == 1;
    const bool pasta = cte && RGTipoImportacao->ItemIndex() == 1;
    std::string texto = Trim(edt_ChaveAcesso->Text());
    if (texto.empty())
        Recusa(!cte ? "É necessário informar uma chave de acesso! Por favor Verifique!"
                    : pasta ? "É necessário informar o caminho! Por favor Verifique!"
                            : "É necessário informar um arquivo XML CTe válido! Por favor Verifique!");
    if (pasta) {
        if (Trim(edtCaminhoBackup->Text()).empty()) {
            FocaControle(edtCaminhoBackup);
            Recusa("É necessário informar o caminho de backup dos arquivos! Por favor Verifique!");
        }
        std::string chave = Trim(edtChaveAcesso->Text());
        if (chave.empty()) {
            FocaControle(edtChaveAcesso);
            Recusa("É necessário informar a chave a ser localizada! Por favor Verifique!");
        }
        if (chave.size() != 44) {
            FocaControle(edtChaveAcesso);
            Recusa("Informe uma chave válida! Por favor Verifique!");
        }
        // Cleared first so that a search without a match cannot reuse the previous document; the
        // empty name is what signals "not found" after the loop.
        sXML.clear();
        NomeArquivoPasta.clear();
        for (const std::string& nome : vs::os::FindFiles(texto, "*.xml")) {
            std::string caminho = IncludeTrailingPathDelimiter(texto) + nome;
            // The key is looked for in the file name, not in the contents. The loop does not stop
            // at a match, so with several matching files the last one listed is imported, and a
            // refusal of any of them ends the import.
            if (nome.find(chave) == std::string::npos || !FileExists(caminho)) continue;
            sXML = LeArquivo(caminho);
            NomeArquivoPasta = nome;
        }
        if (NomeArquivoPasta.empty()) Recusa("Arquivo xml não encontrado!");
        ForceDirectories(edtCaminhoBackup->Text());
        // Stored before the form opens because moverXML reads these fields to find the source and
        // the backup folder.
        CaminhoChaveAcesso = texto;
        CaminhoChaveAcessoBackup = edtCaminhoBackup->Text();
        Mostra(inicializaDePara(sXML, "CTE"), chave, "CTE");
        return;
    }
    if (cte) {
        std::string arquivo = ComXml(texto);
        if (!FileExists(arquivo)) Recusa("Arquivo Inexistente !", MB_ICONERROR);
        TQuadroImportacaoXml* f = nullptr;
        try {
            f = inicializaDePara(LeArquivo(arquivo), "CTE");
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            Application->MessageBox(e.Message, "Erro ao Recuperar XML do Cte! ", MB_ICONERROR);
            throw;
        }
        // No key is passed for a single file, since the user supplied only a path.
        Mostra(f, "", "CTE");
        return;
    }
    // NF-e
    std::string chave = texto;
    TQuadroImportacaoXml* f = nullptr;
    try {
        std::string retorno;
        // In developer mode the edit holds a file name instead of a key, so chave is emptied to
        // keep that name from being passed on as an access key.
        if (vAtivaModoDesenvolvedor) {
            retorno = LeArquivo(ComXml(texto));
            chave.clear();
        } else {
            if (!ChaveAcessoValida(chave))
                Recusa("Chave de acesso inválida! Informe os 44 dígitos da chave com o dígito verificador correto.");
            retorno = BuscaXMLManager(chave);
        }
        // Runs for local files as well, ahead of the acceptance checks in inicializaDePara.
        verificaRetornoManager(retorno);
        f = inicializaDePara(retorno, "NFE");
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        Application->MessageBox(e.Message, "Erro ao importar XML", MB_ICONERROR);
        throw;
    }
    // From here on the form has an owner, so each refusal or early return below frees it.
    std::unique_ptr<TQuadroImportacaoXml, TComponentFree> guarda(f);
    // The duplicate check uses the document's own key, whatever the source.
    IXMLNodePtr infNFe = Caminho(f->XMLDocument1->DocumentElement(), "NFe/infNFe");
    // The Id attribute is "NFe" followed by the key, so keeping the digits leaves the 44-digit
    // key. Without the infNFe node the result is empty, and the typed key is used when the form is
    // shown.
    std::string chaveDocumento = SomenteNumeros(infNFe ? infNFe->GetAttribute("Id") : std::string());
    Q_ConsultaNota->Close();
    Q_ConsultaNota->ParamByName("CODIGO_EMPRESA")->SetValue(codEmpresa);
    Q_ConsultaNota->ParamByName("CHAVE")->SetAsString(chaveDocumento);
    Q_ConsultaNota->Open();
    if (!Q_ConsultaNota->IsEmpty())
        Recusa("Uma nota de entrada com esta chave de acesso já existe cadastrada no sistema\r\n\r\nDocumento: " +
                   Q_ConsultaNota->FieldByName("NOTA_ENTRADA")->AsString() + "\r\nData de Entrada: " +
                   Q_ConsultaNota->FieldByName("DATA_ENTRADA")->AsString(),
               MB_ICONERROR);
    CNPJDestinatario = f->CNPJDestinatario;
    // The recipient is compared with the company only when the environment parameter is "1"; other
    // values skip the check. A mismatch ends the import with a message and a plain return, not an
    // abort.
    if (AmbienteNFe_ == "1") {
        Q_CNPJDestinatario->Close();
        Q_CNPJDestinatario->ParamByName("CODIGO_EMPRESA")->SetValue(codEmpresa);
        Q_CNPJDestinatario->Open();
        // Compared by digits: the stored CNPJ may carry its punctuation.
        if (SomenteNumeros(Q_CNPJDestinatario->FieldByName("CGC")->AsString()) != SomenteNumeros(CNPJDestinatario)) {
            Application->MessageBox("CNPJ do Destinatário da Nota não confere com a Empresa selecionada.", "Erro", MB_ICONERROR);
            return;
        }
    }
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    // One entity may have several supplier records; the ordering makes the choice repeatable, as
    // the lowest CODIGO_FORNECEDOR is the one read.
    q->SQL.SetText("SELECT F.CODIGO_FORNECEDOR FROM KODRU_VEN.ENTIDADE E, KODRU_MAT.FORNECEDOR F "
                   "WHERE F.ID_ENTIDADE = E.ID_ENTIDADE AND E.CPF_CNPJ = :CNPJ ORDER BY F.CODIGO_FORNECEDOR");
    q->ParamByName("CNPJ")->SetAsString(f->CNPJEmitente);
    q->Open();
    if (q->IsEmpty()) {
        Application->MessageBox("Fornecedor não cadastrado", "Importação XML", MB_ICONINFORMATION);
        return;
    }
    f->codigo_fornecedor = q->FieldByName("CODIGO_FORNECEDOR")->AsFloat();
    // The release passes ownership to Mostra, so guarda no longer frees the form. The document's
    // own key is preferred over the typed one.
    Mostra(guarda.release(), chaveDocumento.empty() ? chave : chaveDocumento, "NFE");
}
