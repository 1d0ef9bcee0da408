// The Multi-CTe tab: the CT-e an outside freight integration issued for the company's loads,
// imported one row at a time without any dialog, every problem written into the row's log.

#include <memory>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "src/core/C_Global_Form.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/U_RegraImpostoEntrada.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/AceiteDocumento.h"
#include "src/xml_import/GeracaoImportacao.h"
#include "src/xml_import/QuadroImportacaoXml.h"
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"

using nota_entrada_detalhe::Executa;

namespace {

// Lists the CT-e not yet finalised, from two tables in one result. Column names come from the
// first SELECT, so a complementary row's id appears as ID_ITEM_MULTICTE, and both halves must keep
// the same column order, with NULL where the second has no counterpart. The first half also keeps
// rows with no inbox document or no company on it; the second demands a document of the selected
// company. ELIMINAR_FILTRO_DATA = 1 switches the period off, and ORDER BY 2 sorts by the id.
const char* const SQLMultiCTE = R"sql(SELECT /*PRG# 1753*/ 'MultiCTe' TIPO, I.ID_ITEM_MULTICTE, I.SEQUENCIAL_ROMANEIO, I.SEQUENCIAL_PEDIDO,
       I.INTEGRADO, I.PROTOCOLO_INTEGRACAO, I.PROTOCOLO_INTEGRACAO_CARGA, I.TOKEN_NF, I.CTE_NUMERO, I.CTE_SERIE,
       I.CTE_CHAVE_ACESSO, I.CTE_DATA_EMISSAO, I.CTE_SITUACAO,
       DECODE(I.CTE_SITUACAO, 'A', 'Autorizada', 'C', 'Cancelada', 'G', 'Denegada', 'D', 'Digitação', 'P', 'Processamento',
              'R', 'Rejeitada', 'T', 'Transmitida', 'V', 'Validada', 'I', 'Incompleta', I.CTE_SITUACAO) DESCRICAO_CTE_SITUACAO,
       I.CTE_XML, I.CTE_LOG_ERROS, I.CTE_FINALIZADO,
       MDE.ID_MDECONSULTARETORNO, MDE.CHAVE, MDE.SITUACAO_NFE SITUACAO, MDE.SERIE, MDE.NNF, MDE.CNPJ_EMITENTE CNPJ,
       MDE.NOME_EMITENTE NOMEEMITENTE, MDE.VALOR_TOTAL VALORTOTAL, MDE.DHEMI DTEMISSAO, MDE.HANDLE,
       MDE.TIPO_CONSULTA ESPECIE, DECODE(MDE.XML_DOWNLOAD, 'S', 'Sim', 'Não') XML, MDE.ARQUIVO_XML_INVALIDO,
       MDE.CIENCIAOPERACAO_CONFIRMADA, NVL(F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE) CODIGO_CLIENTE_FORNECEDOR,
       N.SEQUENCIAL_NOTA_ENTRADA, N.SITUACAO SITUACAO_NOTA_ENTRADA, N.NOTA_ENTRADA DOCUMENTO_NOTA_ENTRADA,
       N.DATA_EMISSAO EMISSAO_NOTA_ENTRADA, N.SERIE SERIE_NOTA_ENTRADA
  FROM KODRU_VEN.ITEM_MULTICTE I
  LEFT JOIN KODRU_FIS.MDE_CONSULTARETORNO MDE ON MDE.CHAVE = I.CTE_CHAVE_ACESSO
  LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CGC = MDE.CNPJ_EMITENTE
  LEFT JOIN KODRU_FIN.CLIENTE C ON C.CGC = MDE.CNPJ_EMITENTE
  LEFT JOIN (SELECT NE.*, NE.NOTA_ENTRADA NUMERO_DOCUMENTO FROM KODRU_MAT.NOTA_ENTRADA NE) N
         ON N.CHAVE_ACESSO_NFE = I.CTE_CHAVE_ACESSO
 WHERE NVL(I.CTE_FINALIZADO, 0) = 0
   AND (TRUNC(I.CTE_DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL OR :ELIMINAR_FILTRO_DATA = 1)
   AND (MDE.CODIGO_EMPRESA IS NULL OR MDE.CODIGO_EMPRESA = :CODIGO_EMPRESA)
   /*FILTRO*/
UNION ALL
SELECT 'MultiCTe Complementar' TIPO, I.ID_MULTICTE_COMPLEMENTAR, NULL, NULL,
       I.INTEGRADO, I.PROTOCOLO_INTEGRACAO, NULL, NULL, I.CTE_NUMERO, I.CTE_SERIE,
       I.CTE_CHAVE_ACESSO, I.CTE_DATA_EMISSAO, I.CTE_SITUACAO,
       DECODE(I.CTE_SITUACAO, 'A', 'Autorizada', 'C', 'Cancelada', 'G', 'Denegada', 'D', 'Digitação', 'P', 'Processamento',
              'R', 'Rejeitada', 'T', 'Transmitida', 'V', 'Validada', 'I', 'Incompleta', I.CTE_SITUACAO),
       I.CTE_XML, I.CTE_LOG_ERROS, I.CTE_FINALIZADO,
       MDE.ID_MDECONSULTARETORNO, MDE.CHAVE, MDE.SITUACAO_NFE, MDE.SERIE, MDE.NNF, MDE.CNPJ_EMITENTE,
       MDE.NOME_EMITENTE, MDE.VALOR_TOTAL, MDE.DHEMI, MDE.HANDLE,
       MDE.TIPO_CONSULTA, DECODE(MDE.XML_DOWNLOAD, 'S', 'Sim', 'Não'), MDE.ARQUIVO_XML_INVALIDO,
       MDE.CIENCIAOPERACAO_CONFIRMADA, NVL(F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE),
       N.SEQUENCIAL_NOTA_ENTRADA, N.SITUACAO, N.NOTA_ENTRADA, N.DATA_EMISSAO, N.SERIE
  FROM KODRU_VEN.MULTICTE_COMPLEMENTAR I
  JOIN KODRU_FIS.MDE_CONSULTARETORNO MDE ON MDE.CHAVE = I.CTE_CHAVE_ACESSO
  LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CGC = MDE.CNPJ_EMITENTE
  LEFT JOIN KODRU_FIN.CLIENTE C ON C.CGC = MDE.CNPJ_EMITENTE
  LEFT JOIN (SELECT NE.*, NE.NOTA_ENTRADA NUMERO_DOCUMENTO FROM KODRU_MAT.NOTA_ENTRADA NE) N
         ON N.CHAVE_ACESSO_NFE = I.CTE_CHAVE_ACESSO
 WHERE NVL(I.CTE_FINALIZADO, 0) = 0
   AND (TRUNC(I.CTE_DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL OR :ELIMINAR_FILTRO_DATA = 1)
   AND MDE.CODIGO_EMPRESA = :CODIGO_EMPRESA
   /*FILTRO*/
 ORDER BY 2 DESC)sql";

// Reads the batch's category, ledger account and cost object, from the company's own parameters or
// those of a company it is registered under as a branch. Missing numbers become 0, which the
// import reads as not configured. The inner join on the account means that parameters without a
// valid account give no row at all.
const char* const SQLParametroMultiCte = R"sql(SELECT P.CODIGO_EMPRESA, NVL(P.MULTICTE_CATEGORIA, 0) MULTICTE_CATEGORIA,
       NVL(P.MULTICTE_COMP_CATEGORIA, 0) MULTICTE_COMP_CATEGORIA, NVL(P.MULTICTE_CONTA_CONTABIL, 0) MULTICTE_CONTA_CONTABIL,
       NVL(P.MULTICTE_OBJETO_CUSTO, 0) MULTICTE_OBJETO_CUSTO, CC.DESCRICAO DESCR_CONTA_CONTABIL_MC,
       OC.DESCRICAO DESCR_OBJETO_CUSTO_MC, NVL(CC.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO, CC.CONTA
  FROM KODRU_VEN.PARAMETROS P
  JOIN KODRU_FIS.CONTA_CONTABIL CC ON CC.CONTA = P.MULTICTE_CONTA_CONTABIL
  LEFT JOIN KODRU_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = P.MULTICTE_OBJETO_CUSTO
 WHERE (P.CODIGO_EMPRESA = :CODIGO_EMPRESA OR P.CODIGO_EMPRESA IN
          (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))
   AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA OR CC.CODIGO_EMPRESA IN
          (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))sql";

// An empty dataset yields 0, so a missing parameter row fails the same checks as a parameter left
// blank.
double Num(TDataSet* d, const char* c) { return d->IsEmpty() ? 0 : d->FieldByName(c)->AsFloat(); }

}  // namespace

// Prepares the tab: query, update object, parameter query, grid columns, buttons and waiting
// panel. Each call adds bands, columns and named components again, so it belongs to the one-time
// setup of the form.
void TCaixaEntradaXML::MontaMultiCTe() {
    TQuery* q = Lista->Q_MultiCTE;
    q->SQL.SetText(SQLMultiCTE);
    q->CachedUpdates = true;
    // Runs at every opening, so the list follows the company selected at that moment without the
    // caller having to set this parameter.
    q->BeforeOpen = [this](TDataSet*) {
        TParam* p = Lista->Q_MultiCTE->ParamByName("CODIGO_EMPRESA");
        p->DataType = ftFloat;
        p->SetAsFloat(EmpresaSelecionada());
    };
    // A UNION result cannot be updated by itself, so cached updates are paired with an explicit
    // statement. The OLD_ prefix binds the id as it was before the edit.
    UpMultiCTE = NovoComponente<TUpdateSQL>(Lista, nullptr, "UpMultiCTE");
    UpMultiCTE->ModifySQL.SetText("UPDATE KODRU_VEN.ITEM_MULTICTE SET CTE_LOG_ERROS = :CTE_LOG_ERROS\n"
                                  " WHERE ID_ITEM_MULTICTE = :OLD_ID_ITEM_MULTICTE");
    q->SetUpdateObject(UpMultiCTE);
    Q_ParametroMultiCte = NovoComponente<TQuery>(Lista, nullptr, "Q_ParametroMultiCte");
    Q_ParametroMultiCte->DatabaseName = "Data_Base";
    Q_ParametroMultiCte->SQL.SetText(SQLParametroMultiCte);

    TcxGridDBBandedTableView* v = Lista->view_MultiCTE;
    v->OptionsData.Editing = false;
    v->OptionsView.GroupByBox = false;
    // The order of these two calls fixes the band indexes used in the column table: 0 for the
    // CT-e, 1 for the entry invoice.
    v->Bands()->Add()->Caption = "Multi CTe";
    v->Bands()->Add()->Caption = "Nota Entrada";
    struct TCol {
        const char *campo, *titulo;
        int banda;
    } colunas[] = {{"TIPO", "Tipo", 0},
                   {"CTE_CHAVE_ACESSO", "Chave de Acesso", 0},
                   {"CTE_NUMERO", "Número", 0},
                   {"CTE_SERIE", "Série", 0},
                   {"CTE_DATA_EMISSAO", "Emissão", 0},
                   {"DESCRICAO_CTE_SITUACAO", "Situação", 0},
                   {"NOMEEMITENTE", "Emitente", 0},
                   {"CTE_LOG_ERROS", "Inconsistências", 0},
                   {"DOCUMENTO_NOTA_ENTRADA", "Documento", 1},
                   {"SERIE_NOTA_ENTRADA", "Série", 1},
                   {"EMISSAO_NOTA_ENTRADA", "Emissão", 1},
                   {"SITUACAO_NOTA_ENTRADA", "Situação", 1}};
    for (const TCol& c : colunas) {
        auto* col = dynamic_cast<TcxGridBandedColumn*>(v->CreateColumn());
        // Named after the field and not the caption, because captions such as Série and Situação
        // occur in both bands while component names must be unique within their owner.
        col->SetName(std::string("view_MultiCTE") + c.campo);
        col->SetCaption(c.titulo);
        col->DataBinding()->SetFieldName(c.campo);
        col->Position.BandIndex = c.banda;
    }
    TWinControl* aba = Lista->tsMultiCTE;
    btnImportarMultiCTE = NovoComponente<TSpeedButton>(Lista, aba, "btnImportarMultiCTE");
    btnImportarMultiCTE->SetCaption("Importar Multi CTe");
    btnImportarMultiCTE->OnClick = [this](TObject* s) { btnImportarMultiCTEClick(s); };
    btnPosicinarInconcistencia = NovoComponente<TSpeedButton>(Lista, aba, "btnPosicinarInconcistencia");
    btnPosicinarInconcistencia->SetCaption("Posicionar na Inconsistência");
    btnPosicinarInconcistencia->OnClick = [this](TObject* s) { btnPosicinarInconcistenciaClick(s); };
    // Captures the form and not this object; the form's handler finds the inbox object again and
    // presses the positioning button.
    v->OnDblClick = [L = Lista](TObject* s) { L->view_MultiCTEDblClick(s); };
    pnlAguarde = NovoComponente<TPanel>(Lista, Lista, "pnlAguarde");
    pnlAguarde->SetCaption("Aguarde, criando nota!");
    pnlAguarde->SetColor(clWhite);
    pnlAguarde->SetBevelOuter(bvLowered);
    pnlAguarde->SetVisible(false);
}

// Writes straight to the table behind the current row, chosen by that row's TIPO, so the cursor
// must still be on the row the protocol was read from. An empty message is stored as NULL, which
// clears the earlier log. The open dataset is not changed; the new text shows once the list is
// queried again.
void TCaixaEntradaXML::GravaLogErroMultiCTE(const std::string& Protocolo, const std::string& Mensagem) {
    TQuery* q = Lista->Q_MultiCTE;
    const bool complementar = q->Active() && UpperCase(q->FieldByName("TIPO")->AsString()) == "MULTICTE COMPLEMENTAR";
    Executa(std::string(complementar ? "UPDATE KODRU_VEN.MULTICTE_COMPLEMENTAR " : "UPDATE KODRU_VEN.ITEM_MULTICTE ") +
                "\n   SET CTE_LOG_ERROS = :CTE_LOG_ERROS \n WHERE PROTOCOLO_INTEGRACAO = :PROTOCOLO_INTEGRACAO ",
            {{"CTE_LOG_ERROS", Mensagem.empty() ? Variant() : Variant(Mensagem)}, {"PROTOCOLO_INTEGRACAO", Variant(Protocolo)}});
}

// Imports the current row. Every check raises an exception, and the handlers at the end turn it
// into the row's log, so no problem is shown in a dialog from here. The configuration checks run
// before the panel appears and before any import work starts.
void TCaixaEntradaXML::btnImportarMultiCTEClick(TObject*) {
    TQuery* q = Lista->Q_MultiCTE;
    if (!q->Active() || q->IsEmpty()) return;
    // Kept in a local because the handlers below need it after the import has failed.
    const std::string protocolo = q->FieldByName("PROTOCOLO_INTEGRACAO")->AsString();
    try {
        // Clears the previous attempt's message first, so after a success the row is left without
        // an old error.
        GravaLogErroMultiCTE(protocolo, "");
        if (!ImpostoEntradaAutomaticoAtivo())
            throw Exception("É necessário ativar as Regras de Imposto Automático para realizar a importação do Multi Cte");
        Variant inicio = DataInicioImpostoEntradaAutomatico();
        const double emissao = q->FieldByName("CTE_DATA_EMISSAO")->AsFloat();
        // The cast drops the time and compares whole days: an issue at 45000.2 and a start at
        // 45000.9 both give 45000 and pass. Without a start date there is no lower limit.
        if (!inicio.IsNullOrEmpty() && static_cast<long long>(emissao) < static_cast<long long>(inicio.AsDateTime().Value))
            throw Exception("Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto Automático");
        Q_ParametroMultiCte->Close();
        Q_ParametroMultiCte->ParamByName("CODIGO_EMPRESA")->SetAsFloat(EmpresaSelecionada());
        Q_ParametroMultiCte->Open();
        const bool complementar = UpperCase(q->FieldByName("TIPO")->AsString()) == "MULTICTE COMPLEMENTAR";
        // Complementary CT-e have a category of their own. The value stays in the member because
        // ImportaMultiCTe types it into the form later.
        id_categoria_MultiCTe = Num(Q_ParametroMultiCte, complementar ? "MULTICTE_COMP_CATEGORIA" : "MULTICTE_CATEGORIA");
        if (id_categoria_MultiCTe == 0)
            throw Exception("Não foi configurado uma \"Categoria de Entrada\" para a importação do Multi Cte!\rVerifique em: "
                            "Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> \"Categoria CTe\".");
        // The cost object is required only when the ledger account works with cost centres;
        // otherwise 0 is accepted and passed on.
        if (Num(Q_ParametroMultiCte, "POSSUI_CENTRO_CUSTO") == 1 && Num(Q_ParametroMultiCte, "MULTICTE_OBJETO_CUSTO") == 0)
            throw Exception("Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!\rVerifique em: "
                            "Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira -> \"Objeto de Custo\".");
        // Ties the waiting panel to the scope of the import. If the import raises, the destructor
        // hides the panel before the handler writes the log.
        struct Painel {
            TPanel* p;
            explicit Painel(TPanel* p_) : p(p_) { p->SetVisible(true); }
            ~Painel() { p->SetVisible(false); }
        } painel(pnlAguarde);
        ImportaMultiCTe(EmpresaSelecionada(), q->FieldByName("CTE_CHAVE_ACESSO")->AsString(), q->FieldByName("NNF")->AsFloat());
    } catch (const EAbort&) {
        // EAbort is itself an Exception, so it has to be caught first; in the other order this
        // fixed text would never be written.
        GravaLogErroMultiCTE(protocolo, "Operação abortada");
    } catch (const Exception& e) {
        GravaLogErroMultiCTE(protocolo, e.Message);
    }
    // Runs after success and after a logged failure alike, so the list shows the row's new state
    // or its new message.
    Pesquisa();
}

// Takes one CT-e from its stored XML to a saved entry invoice by driving the import form from
// code. The document is checked first: XML present, taker, preparation, acceptance. Only then is
// the form created, filled, loaded, given date, category and accounts, and saved. Failures leave
// as exceptions for the click handler to log, and the local guard objects undo the temporary
// global state on every way out.
void TCaixaEntradaXML::ImportaMultiCTe(double Empresa, const std::string& Chave, double) {
    TQuery* q = Lista->Q_MultiCTE;
    Q_ParametrosEDoc->Close();
    Q_ParametrosEDoc->Open();
    codEmpresa = Empresa;
    if (q->FieldByName("CTE_XML")->IsNull())
        throw Exception("Erro ao importar XML do CTe: Chave de Acesso: " + Chave + " não encontrada!");
    const std::string xml = q->FieldByName("CTE_XML")->AsString();
    // The import writes the selected company's invoice: a CT-e taken by another company is not ours.
    const std::string tomador = SomenteNumeros(CNPJDestinatarioXml(xml, "CTe"));
    // Compared as digits only, so punctuation in either number does not matter. A document with no
    // taker number passes this test and is left to the checks that follow.
    if (!tomador.empty() && tomador != SomenteNumeros(CnpjEmpresaSelecionada()))
        throw Exception("Erro ao importar XML: o tomador do CTe não é a empresa selecionada - Chave de Acesso: " + Chave);
    try {
        // Run here for the errors it raises: the component it returns is released at the end of
        // this block, and the form gets the XML separately.
        std::unique_ptr<TComponent, TComponentFree> primeiro(PreparaImportacaoCTe(xml, "CTE"));
    } catch (const EAbort&) {
        // Becomes an ordinary exception, so the row's log names the access key instead of getting
        // the caller's short text for an abort.
        throw Exception("Erro ao importar XML: Operação abortada - Chave de Acesso: " + Chave);
    } catch (const Exception& e) {
        throw Exception("Erro ao importar XML: " + e.Message + " - Chave de Acesso: " + Chave);
    }
    if (const TAceiteDocumento aceite = AceiteDocumentoRecebido(xml, Empresa); !aceite.aceito)
        throw Exception("Erro ao importar XML: " + aceite.motivo + " - Chave de Acesso: " + Chave);
    // Exceptions reaching the application go to the row's log until the import ends.
    TExceptionEvent antes = Application->OnException;
    // Needed besides the caller's catch blocks: an exception that escapes an event handler run by
    // the message loop goes to this event and never reaches them.
    Application->OnException = [L = Lista](TObject* s, const Exception& e) { L->NotificarErroMultiCTE(s, e); };
    struct Restaura {
        TExceptionEvent antes;
        ~Restaura() { Application->OnException = antes; }
    } restaura{antes};
    const TDateTime emissao = q->FieldByName("CTE_DATA_EMISSAO")->AsDateTime();
    // Unattended: the form's checks raise into the row's log instead of waiting on a box; set
    // after the form's creation cleared it, cleared again when the row is done.
    struct FimLote {
        ~FimLote() { vImportacaoMultiCTe = false; }
    } fimLote;
    // The batch's ledger account and cost object receive the freight of a direct-application
    // item; without them such a CT-e could never be imported unattended.
    auto distribuicao = [this](TQuadroImportacaoXml* f) {
        f->MultiCte_CONTA = Num(Q_ParametroMultiCte, "CONTA");
        f->MultiCte_OBJETO_CUSTO = Num(Q_ParametroMultiCte, "MULTICTE_OBJETO_CUSTO");
        f->MultiCte_DESCR_CONTA_CONTABIL_MC = Q_ParametroMultiCte->FieldByName("DESCR_CONTA_CONTABIL_MC")->AsString();
        f->MultiCte_DESCR_OBJETO_CUSTO_MC = Q_ParametroMultiCte->FieldByName("DESCR_OBJETO_CUSTO_MC")->AsString();
    };
    const std::string versao = VersaoXmlCTe(xml, "CTE");
    // Declared after restaura and fimLote, so it is destroyed before them: the form still closes
    // with the batch flag set and the error handler in place.
    std::unique_ptr<TQuadroImportacaoXml, TComponentFree> f(CriaFormularioImportacao(Lista, "CTE", versao, TViaImportacao::LoteMultiCTe));
    // Must be given the same species, version and route as the form's creation, since the answer
    // decides which loading sequence below fits that form.
    const bool terceira = GeracaoDoLayout("CTE", versao, TViaImportacao::LoteMultiCTe) == 3;
    // Company, state, key and species are set before the document is loaded and ExecutaWS runs, so
    // the form already has them when its own code starts.
    f->CodigoEmpresa = Empresa;
    f->UfEmpresa = Q_ParametrosEDoc->IsEmpty() ? "" : Q_ParametrosEDoc->FieldByName("UF")->AsString();
    f->nChaveAcesso = Chave;
    f->nEspecie = "CTE";
    ImportacaoAutomatica = true;
    f->ImportacaoAutomatica = true;
    vImportacaoMultiCTe = true;  // the distribution also takes the batch's account
    PoeDocumentoRecebido(*f->XMLDocument1, xml);  // the acceptance's parse
    f->ExecutaWS("CTE");
    // Generation 3 is loaded step by step; the older ones load in their show.
    if (terceira) {
        f->HabilitaDesabilitaImpostoEntradaAutomatico();
        f->CarregaDadosNotaFiscal();
    } else {
        f->FormShow(f.get());
    }
    // Set after loading, so the row's issue date replaces whatever the load put into these two
    // fields.
    f->edt_DataEmi->SetDate(emissao);
    f->edt_Data->SetDate(emissao);
    f->edt_CategoriaEntrada->SetText(FormatFloat("0", id_categoria_MultiCTe));
    // Assigning the text from code does not fire the exit event, so the handler is called by hand,
    // as it would run when a user leaves the field.
    f->edt_CategoriaEntradaExit(f->edt_CategoriaEntrada);
    distribuicao(f.get());
    // The form is not shown modally; its save handler is called directly, once the category and
    // accounts are in place. An exception from it travels up to the row's log.
    f->B_GravaClick(f->B_Grava);
}

// Takes the user from a Multi-CTe row to the same document elsewhere: to the XML import tab when
// it has no entry invoice, otherwise to the invoice tab, where it may open for editing. It borrows
// the shared search fields and returns them afterwards.
void TCaixaEntradaXML::btnPosicinarInconcistenciaClick(TObject*) {
    TQuery* q = Lista->Q_MultiCTE;
    if (!q->Active() || q->IsEmpty()) return;
    const int campo = Lista->ComboCampo->ItemIndex(), operador = Lista->ComboOperador->ItemIndex();
    const std::string palavra = Lista->Word_Search->Text();
    // Puts the user's own criteria back when the method ends, after Pesquisa has used the
    // temporary ones, even if the search or the edit raises.
    struct Restaura {
        TF_Nota_Entrada_Novo* l;
        int c, o;
        std::string w;
        ~Restaura() {
            l->ComboCampo->SetItemIndex(c);
            l->ComboOperador->SetItemIndex(o);
            l->Word_Search->SetText(w);
        }
    } restaura{Lista, campo, operador, palavra};
    // Key, invoice link and status are copied before searching, because Pesquisa is also what
    // refreshes this list and the current row may change.
    const std::string chave = q->FieldByName("CTE_CHAVE_ACESSO")->AsString();
    const bool semNota = q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->IsNull();
    const std::string situacao = q->FieldByName("SITUACAO_NOTA_ENTRADA")->AsString();
    Lista->ComboCampo->SetItemIndex(1);
    Lista->ComboOperador->SetItemIndex(3);
    Lista->Word_Search->SetText(chave);
    // In both branches the tab is switched before the search runs; keep that order.
    if (semNota) {
        Lista->pgPrincipal->SetActivePage(Lista->tsImportacaoXML);
        Pesquisa();
    } else {
        Lista->pgPrincipal->SetActivePage(Lista->tsNotasEntrada);
        Pesquisa();
        // Only an invoice with status A or D is opened, and only if the search found one; for
        // other statuses the user is left at the search result.
        if ((situacao == "A" || situacao == "D") && Lista->Q_Nota_Entrada->Active() && !Lista->Q_Nota_Entrada->IsEmpty())
            Lista->B_AlteraClick(Lista->B_Altera);
    }
}

// Stands in for the application's exception handler during an import and logs the message on the
// current row. It returns without writing when there is no inbox object of this class or no
// current row, since the protocol comes from that row.
void TF_Nota_Entrada_Novo::NotificarErroMultiCTE(TObject*, const Exception& E) {
    auto* caixa = dynamic_cast<TCaixaEntradaXML*>(CaixaEntrada);
    if (!caixa || !Q_MultiCTE->Active() || Q_MultiCTE->IsEmpty()) return;
    caixa->GravaLogErroMultiCTE(Q_MultiCTE->FieldByName("PROTOCOLO_INTEGRACAO")->AsString(), E.Message);
}

void TF_Nota_Entrada_Novo::view_MultiCTEDblClick(TObject*) {
    // Goes through the button's Click, so a double click and the button share one handler and
    // cannot drift apart.
    if (auto* caixa = dynamic_cast<TCaixaEntradaXML*>(CaixaEntrada)) caixa->btnPosicinarInconcistencia->Click();
}
