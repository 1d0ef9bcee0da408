// The document inbox tab of the inbound-invoice list: its query, grid and legend, the colour
// rules, the one-kind selection, the manifestation history and the ignore marks.

#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/C_Global_Form.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_HistoricoManifesto.h"

namespace {

// A document stays listed while its invoice is one an import left half-way (saved and not
// closed, closed without the confirmation), with what is left to do.
const std::string SQLImportaXML = std::string(R"sql(SELECT DISTINCT /*PRG# 1753*/ 0 "check",
       MDE.ID_MDECONSULTARETORNO, MDE.CHAVE, MDE.SITUACAO_NFE SITUACAO, MDE.SERIE, MDE.NNF,
       MDE.CNPJ_EMITENTE CNPJ,
       NVL(MDE.NOME_EMITENTE, NVL(F.RAZAO_SOCIAL, '<NÃO IDENTIFICADO>')) NOMEEMITENTE,
       MDE.VALOR_TOTAL VALORTOTAL, MDE.DHEMI DTEMISSAO, MDE.HANDLE, MDE.TIPO_CONSULTA ESPECIE,
       DECODE(MDE.XML_DOWNLOAD, 'S', 'Sim', 'Não') XML,
       DECODE(NE.SEQUENCIAL_NOTA_ENTRADA, NULL, 'Não', 'Sim') CADASTRADO,
       )sql") + SituacaoImportacaoSql("NE") + R"sql( IMPORTACAO,
       MDE.ARQUIVO_XML_INVALIDO, MDE.CIENCIAOPERACAO_CONFIRMADA, NVL(MDE.IGNORAR_IMPORTACAO, 0) IGNORAR_IMPORTACAO,
       MDE.NSU, MDE.CODIGO_EMPRESA, LPAD(MDE.NSU, 15, '0') NSU_COMPLETO, MDE.ORIGEM_XML,
       UE.EVENTO, UE.MDEDESCRICAO,
       CASE WHEN UE.EVENTO IS NULL THEN 'Não' WHEN UE.EVENTO = '1' THEN 'Sim/Confirmado' ELSE 'Sim' END MDE,
       CASE WHEN EXISTS (SELECT 1 FROM KODRU_VEN.ITEM_MULTICTE IM WHERE IM.CTE_CHAVE_ACESSO = MDE.CHAVE)
            THEN 'Sim' ELSE 'Não' END MULTICTE
  FROM KODRU_FIS.MDE_CONSULTARETORNO MDE
  JOIN KODRU_FIS.EMPRESA E ON E.CODIGO_EMPRESA = MDE.CODIGO_EMPRESA
  LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CGC = REPLACE(MDE.CNPJ_EMITENTE, CHR(13), '')
  LEFT JOIN KODRU_FIN.CLIENTE C ON C.CGC = REPLACE(MDE.CNPJ_EMITENTE, CHR(13), '')
  LEFT JOIN KODRU_MAT.NOTA_ENTRADA NE ON NE.CHAVE_ACESSO_NFE = MDE.CHAVE
  LEFT JOIN (SELECT H.CHAVE_ACESSO, H.EVENTO,
                    DECODE(H.EVENTO, '1', 'Confirmação da Operação', 'CO', 'Confirmação da Operação',
                                     '2', 'Ciência da Operação', 'CC', 'Ciência da Operação',
                                     '3', 'Desconhecimento', 'DO', 'Desconhecimento',
                                     '4', 'Operação não Realizada', 'OR', 'Operação não Realizada',
                                     'X', 'Desacordo', 'CX', 'Cancelamento Desacordo', NULL) MDEDESCRICAO
               FROM KODRU_NFE.HISTORICO_MANIFESTO H
              WHERE H.ID_HISTORICO_MANIFESTO = (SELECT MAX(H2.ID_HISTORICO_MANIFESTO)
                                                  FROM KODRU_NFE.HISTORICO_MANIFESTO H2
                                                 WHERE H2.CHAVE_ACESSO = H.CHAVE_ACESSO)) UE
         ON UE.CHAVE_ACESSO = MDE.CHAVE
 WHERE E.CGC = :CNPJ
   AND (TRUNC(MDE.DHEMI) BETWEEN :DATA_INICIAL AND :DATA_FINAL OR :ELIMINAR_FILTRO_DATA = 1)
   AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.CHAVE_ACESSO_NFE = MDE.CHAVE
                      AND )sql" + SituacaoImportacaoSql("N") + R"sql( IS NULL)
   AND (NE.SEQUENCIAL_NOTA_ENTRADA IS NULL OR )sql" + SituacaoImportacaoSql("NE") + R"sql( IS NOT NULL)
   AND NVL(MDE.IGNORAR_IMPORTACAO, 0) = :IGNORAR_IMPORTACAO
   /*FILTRO*/
 ORDER BY MDE.ID_MDECONSULTARETORNO DESC)sql";

const char* const SQLModificaImportaXML = R"sql(UPDATE KODRU_FIS.MDE_CONSULTARETORNO
   SET CODIGO_EMPRESA = :CODIGO_EMPRESA, NSU = :NSU, CHAVE = :CHAVE, DHEMI = :DTEMISSAO,
       TIPO_CONSULTA = :ESPECIE, SERIE = :SERIE, NNF = :NNF, SITUACAO_NFE = :SITUACAO,
       VALOR_TOTAL = :VALORTOTAL, CNPJ_EMITENTE = :CNPJ, HANDLE = :HANDLE,
       CIENCIAOPERACAO_CONFIRMADA = :CIENCIAOPERACAO_CONFIRMADA, ARQUIVO_XML_INVALIDO = :ARQUIVO_XML_INVALIDO
 WHERE ID_MDECONSULTARETORNO = :OLD_ID_MDECONSULTARETORNO)sql";

const char* const SQLParametrosEDoc = R"sql(SELECT /*PRG# 1753*/ P.XML_USUARIO, LOWER(P.XML_HOST) XML_HOST, P.XML_PORTA,
       P.XML_GRUPO, P.XML_SENHA, P.EDOC_SERIE_SCAN, P.EDOC_MOTIVOS_CONTINGENCIA, P.EDOC_DELIMITADOR,
       KODRU.SO_NUMERO(E.CGC) CNPJ, P.IDENTIFICACAO_AMBIENTE_NFE, UF.FUSO_HORARIO, E.UF
  FROM KODRU_NFE.PARAMETROS P, KODRU_FIS.EMPRESA E, KODRU_MAT.ESTADO UF
 WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA
   AND UF.UF = E.UF
   AND E.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, KODRU.PKG_KODRU.GET_EMPRESA, :CODIGO_EMPRESA))sql";

struct TColunaCaixa {
    const char* campo;
    const char* titulo;
    int banda;
    bool visivel;
};
const TColunaCaixa ColunasCaixa[] = {
    {"check", "", 0, true},
    {"CHAVE", "Chave", 0, true},
    {"DTEMISSAO", "Emissão", 0, true},
    {"HANDLE", "Autorização", 0, false},
    {"ESPECIE", "Esp.", 0, true},
    {"SERIE", "Série", 0, true},
    {"NNF", "Documento", 0, true},
    {"SITUACAO", "Situação", 0, true},
    {"IMPORTACAO", "Importação", 0, true},
    {"VALORTOTAL", "Valor Total", 0, true},
    {"EVENTO", "Evento", 0, false},
    {"CODIGO_EMPRESA", "Destinatário", 0, false},
    {"ARQUIVO_XML_INVALIDO", "Arquivo Inválido", 0, false},
    {"CIENCIAOPERACAO_CONFIRMADA", "Ciência Confirmada", 0, false},
    {"ID_MDECONSULTARETORNO", "ID", 0, false},
    {"ORIGEM_XML", "Origem", 0, false},
    {"CNPJ", "CNPJ / CPF", 1, true},
    {"NOMEEMITENTE", "Nome Emitente", 1, true},
    {"MDEDESCRICAO", "MDe", 1, true},
    {"MDE", "MDe", 2, false},
    {"XML", "XML", 2, true},
    {"CADASTRADO", "Cadastrado", 2, false},
    {"MULTICTE", "Multi Cte", 2, true},
};

TSpeedButton* Botao(TComponent* Owner, TWinControl* Parent, const char* Nome, const std::string& Legenda) {
    auto* b = NovoComponente<TSpeedButton>(Owner, Parent, Nome);
    b->SetCaption(Legenda);
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colours

TDesenhoCaixaEntrada DesenhoLinhaCaixaEntrada(const TLinhaCaixaEntrada& l) {
    TDesenhoCaixaEntrada d;
    if (UpperCase(l.Situacao) != "AUTORIZADA") {
        d.Riscado = true;
        return d;
    }
    auto um = [](const std::string& v, std::initializer_list<const char*> opcoes) {
        for (const char* o : opcoes)
            if (v == o) return true;
        return false;
    };
    const bool naoCadastrado = l.Cadastrado == "Não", auto_ = l.Origem == "A";
    if (l.MDe == "Não" && l.XML == "Não" && naoCadastrado && l.Confirmacao == "N" && auto_)
        d.Cor = ccPendente;
    else if (l.MDe == "Sim" && l.XML == "Não" && naoCadastrado && um(l.Evento, {"2", "CC"}) && l.Confirmacao == "S" && auto_)
        d.Cor = ccManifestado;
    else if (l.MDe == "Sim/Confirmado" && l.XML == "Não" && naoCadastrado && um(l.Evento, {"1", "CO"}) &&
             l.Confirmacao == "S" && auto_)
        d.Cor = ccManifestadoConfirmado;
    else if (l.MDe == "Sim" && l.XML == "Não" && naoCadastrado && um(l.Evento, {"3", "4", "DO", "OR"}) &&
             l.Confirmacao == "S" && auto_)
        d.Cor = ccDesconhecimento;
    else if (um(l.MDe, {"Sim", "Sim/Confirmado"}) && l.XML == "Sim" && naoCadastrado && l.Confirmacao == "S" && auto_)
        d.Cor = ccBaixadoAutomatico;
    else if (l.Origem == "M")
        d.Cor = ccBaixadoManual;
    else if (um(l.MDe, {"Sim", "Sim/Confirmado"}) && l.Confirmacao == "N" && auto_)
        d.Cor = ccPendente;
    return d;
}

// ---------------------------------------------------------------------------------------------
// Construction

TCaixaEntradaXML::TCaixaEntradaXML(TF_Nota_Entrada_Novo* L) : TComponent(L), Lista(L) {
    SetName("CaixaEntradaXML");
    MontaCaixa();
    MontaMultiCTe();
}

void TCaixaEntradaXML::MontaCaixa() {
    auto query = [this](const char* nome, const std::string& sql) {
        auto* q = NovoComponente<TQuery>(Lista, nullptr, nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        return q;
    };
    TQuery* q = Lista->Q_ImportaXML;
    q->SQL.SetText(SQLImportaXML);
    q->CachedUpdates = true;
    q->BeforeOpen = [this](TDataSet* d) { Q_ImportaXMLBeforeOpen(d); };
    UpImportaXML = NovoComponente<TUpdateSQL>(Lista, nullptr, "UpImportaXML");
    UpImportaXML->ModifySQL.SetText(SQLModificaImportaXML);
    q->SetUpdateObject(UpImportaXML);

    Q_ParametrosEDoc = query("Q_ParametrosEDoc", SQLParametrosEDoc);
    Q_ParametrosEDoc->BeforeOpen = [this](TDataSet* d) { Q_ParametrosEDocBeforeOpen(d); };
    Q_ParametrosNFe = query("Q_ParametrosNFe", "SELECT * FROM KODRU_NFE.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    qryImportaXMLValidaNota = query("qryImportaXMLValidaNota",
                                    "SELECT SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA "
                                    "WHERE CHAVE_ACESSO_NFE = :CHAVE_ACESSO");
    qryImportaXMLValidaRetorno = query("qryImportaXMLValidaRetorno",
                                       "SELECT ID_MDECONSULTARETORNO, CODIGO_EMPRESA FROM KODRU_FIS.MDE_CONSULTARETORNO "
                                       "WHERE CHAVE = :CHAVE");
    qryImportaXMLValidaDownload =
        query("qryImportaXMLValidaDownload", "SELECT ID_XMLNFE FROM KODRU_FIS.MDE_XMLNFE WHERE CHAVE = :CHAVE");
    qryImportaXMLValidaMatriz = query("qryImportaXMLValidaMatriz",
                                      "SELECT E.CODIGO_EMPRESA FROM KODRU_FIS.EMPRESA E WHERE E.CGC = :CGC "
                                      "AND E.CODIGO_EMPRESA = (SELECT MIN(E2.CODIGO_EMPRESA) FROM KODRU_FIS.EMPRESA E2 "
                                      "WHERE E2.CGC = E.CGC)");
    qryImportaXMLValidaArquivo = query("qryImportaXMLValidaArquivo",
                                       "SELECT ID_XMLNFE, CASE WHEN LENGTH(TRIM(ARQUIVO_XML)) > 0 THEN 'S' ELSE 'N' END "
                                       "TEM_ARQUIVO FROM KODRU_FIS.MDE_XMLNFE WHERE CHAVE = :CHAVE");
    Q_VerificaXML = query("Q_VerificaXML", "SELECT ID_XMLNFE FROM KODRU_FIS.MDE_XMLNFE WHERE CHAVE = :CHAVE");

    // ---- grid
    TcxGridDBBandedTableView* v = Lista->view_ImportaXML;
    v->OptionsView.ColumnAutoWidth = true;
    v->OptionsView.GroupByBox = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->OptionsData.Editing = true;
    for (int b = 0; b < 3; ++b) v->Bands()->Add()->Caption = b == 1 ? "Emitente" : "";
    for (const TColunaCaixa& c : ColunasCaixa) {
        auto* col = dynamic_cast<TcxGridBandedColumn*>(v->CreateColumn());
        col->SetName(std::string("view_ImportacaoXml") + c.campo);
        col->SetCaption(c.titulo);
        col->DataBinding()->SetFieldName(c.campo);
        col->SetVisible(c.visivel);
        col->Position.BandIndex = c.banda;
        col->Options.Editing = std::string(c.campo) == "check";
        if (std::string(c.campo) == "CHAVE") col->SetWidth(270);
    }
    auto* check = Coluna("check")->SetPropertiesClass<TcxCheckBoxProperties>();
    check->ValueChecked = Variant(1);
    check->ValueUnchecked = Variant(0);
    check->ImmediatePost = true;
    check->OnEditValueChanged = [this](TObject* s) { view_ImportacaoXmlCheckPropertiesEditValueChanged(s); };
    // The history button, one editor item that the event cells of both tabs take on the rows
    // that have a manifestation; other rows show plain text.
    cxEditRepository1ButtonItem1 = NovoComponente<TcxEditRepositoryButtonItem>(Lista, nullptr, "cxEditRepository1ButtonItem1");
    TcxButtonEditProperties* historico = cxEditRepository1ButtonItem1->Properties();
    historico->Buttons[0].Kind = bkEllipsis;
    historico->Buttons[0].Hint = "Histórico de Manifesto";
    historico->OnButtonClick = [this](TObject* s, int i) { cxEditRepository1ButtonItem1PropertiesButtonClick(s, i); };
    TcxGridColumn* evento = Coluna("MDEDESCRICAO");
    evento->OnGetProperties = [this](TcxGridColumn* c, TcxCustomGridRecord* r, TcxCustomEditProperties*& p) {
        view_ImportacaoXmlMdeDescricaoGetProperties(c, r, p);
    };
    evento->OnGetCellHint = [this](TcxGridColumn* c, TcxCustomGridRecord* r, std::string& h) {
        view_ImportacaoXmlMdeDescricaoGetCellHint(c, r, h);
    };
    if (TcxGridColumn* ev = Lista->view_NotasEntrada->GetColumnByFieldName("ULTIMO_EVENTO"))
        ev->OnGetProperties = [this](TcxGridColumn* c, TcxCustomGridRecord* r, TcxCustomEditProperties*& p) {
            view_NotasEntradaULTIMO_EVENTOGetProperties(c, r, p);
        };

    // ---- legend: the labels' fonts are the rows' colours
    TWinControl* aba = Lista->tsImportacaoXML;
    lbLegenda = NovoComponente<TLabel>(Lista, aba, "lbLegenda");
    lbLegenda->SetCaption("Legenda:");
    auto legenda = [&](const char* nome, const char* texto, TColor cor) {
        auto* l = NovoComponente<TLabel>(Lista, aba, nome);
        l->SetCaption(texto);
        l->Font()->SetColor(cor);
        l->Font()->SetStyle(TFontStyles{fsBold});
        return l;
    };
    lbPendente = legenda("lbPendente", "Pendente", clRed);
    lbManifestado = legenda("lbManifestado", "Manifestado", clFuchsia);
    lbManifestadoConfirmado = legenda("lbManifestadoConfirmado", "Manifestado e Confirmado", clGreen);
    lbManifestadoDesconhecimento = legenda("lbManifestadoDesconhecimento",
                                           "Manifestado - Desconhecimento ou Operação não realizada", clBlack);
    lbXmlBaixadoAutomatico = legenda("lbXmlBaixadoAutomatico", "XML Baixado Automático", clBlue);
    lbXmlBaixadoManual = legenda("lbXmlBaixadoManual", "XML Baixado Manual", static_cast<TColor>(162 | (48 << 8) | (222 << 16)));
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 2; ++r) estilos_[c][r] = NovoComponente<TcxStyle>(Lista, nullptr, "");
    estiloSelecionado_ = NovoComponente<TcxStyle>(Lista, nullptr, "");
    estiloSelecionado_->Color = clNavy;
    estiloSelecionado_->TextColor = clWhite;
    v->Styles.OnGetContentStyle = [this](TcxGridTableView*, TcxCustomGridRecord* r, TcxGridColumn*, TcxStyle*& estilo) {
        if (!r) return;
        if (r->Selected() || r->Focused()) {
            estilo = estiloSelecionado_;
            return;
        }
        TDesenhoCaixaEntrada d = DesenhoRegistro(r);
        const TLabel* rotulos[] = {nullptr, lbPendente, lbManifestado, lbManifestadoConfirmado,
                                   lbManifestadoDesconhecimento, lbXmlBaixadoAutomatico, lbXmlBaixadoManual};
        TcxStyle* s = estilos_[d.Cor][d.Riscado ? 1 : 0];
        s->TextColor = rotulos[d.Cor] ? rotulos[d.Cor]->Font()->Color() : clBlack;
        s->Font.SetColor(s->TextColor);
        s->Font.SetStyle(d.Riscado ? TFontStyles{fsStrikeOut} : TFontStyles{});
        estilo = s;
    };

    btnSelecionarTodos = Botao(Lista, aba, "btnSelecionarTodos", "Selecionar Todos");
    btnSelecionarTodos->OnClick = [this](TObject*) { MarcaSelecao(0); };
    btnDesmarcarTodos = Botao(Lista, aba, "btnDesmarcarTodos", "Desmarcar Todos");
    btnDesmarcarTodos->OnClick = [this](TObject*) { MarcaSelecao(1); };
    btnInverterSelecao = Botao(Lista, aba, "btnInverterSelecao", "Inverter Seleção");
    btnInverterSelecao->OnClick = [this](TObject*) { MarcaSelecao(2); };
    btnExportarExcelXML = Botao(Lista, aba, "btnExportarExcelXML", "Exportar para Excel");
    btnExportarExcelXML->OnClick = [this](TObject*) {
        if (Lista->Q_ImportaXML->Active() && !Lista->Q_ImportaXML->IsEmpty()) ExportaGrid(Lista->grdImportaXML);
    };
    b_mde = Botao(Lista, aba, "b_mde", "Manifestação");
    b_mde->OnClick = [this](TObject* s) { b_mdeClick(s); };
    btnImportarManual = Botao(Lista, aba, "btnImportarManual", "Importar XML manual para base");
    btnImportarManual->OnClick = [this](TObject* s) { btnImportarManualClick(s); };
    btnArquivoRTM = Botao(Lista, aba, "btnArquivoRTM", "Download DaNFe/DaCTe");
    btnArquivoRTM->OnClick = [this](TObject* s) { btnArquivoRTMClick(s); };
    btnExportarXML = Botao(Lista, aba, "btnExportarXML", "Exportar XML em pasta local");
    btnExportarXML->OnClick = [this](TObject* s) { btnExportarXMLClick(s); };
    Lista->btnIgnorarImportacao->SetCaption("Marcar documento como \"Importação de XML ignorada\"");
    Lista->btnIgnorarImportacao->OnClick = [this](TObject* s) { btnIgnorarImportacaoClick(s); };
    Lista->btnDesfazerIgnorarImportacao->SetCaption("Desmarcar documento como \"Importação de XML ignorada\"");
    Lista->btnDesfazerIgnorarImportacao->OnClick = [this](TObject* s) { btnDesfazerIgnorarImportacaoClick(s); };
    btnForcarDownloadXML = Botao(Lista, aba, "btnForcarDownloadXML", "Forçar importação do XML");
    btnForcarDownloadXML->SetVisible(false);
    btnForcarDownloadXML->SetEnabled(false);
    Lista->cbExibiDocumentosImportacaoXmllgnorada->SetCaption("Exibir documentos com importação de XML ignorada");
    Lista->cbExibiDocumentosImportacaoXmllgnorada->OnClick = [this](TObject* s) {
        cbExibiDocumentosImportacaoXmllgnoradaClick(s);
    };
    b_importa_nota = Botao(Lista, aba, "b_importa_nota", "&Gerar Nota Entrada");
    b_importa_nota->SetHint("Importar XML e Gerar Documento de Entrada");
    b_importa_nota->OnClick = [this](TObject* s) { b_importa_notaClick(s); };
    ProgressBar1 = NovoComponente<TProgressBar>(Lista, aba, "ProgressBar1");
    ProgressBar1->SetVisible(false);
    OpenDialogXML = NovoComponente<TOpenDialog>(Lista, nullptr, "OpenDialogXML");
    OpenDialogXML->SetOptions(OpenDialogXML->Options() + TOpenOptions{ofAllowMultiSelect});
}

// ---------------------------------------------------------------------------------------------
// Dataset set-up

void TCaixaEntradaXML::Q_ImportaXMLBeforeOpen(TDataSet*) {
    TParam* p = Lista->Q_ImportaXML->ParamByName("IGNORAR_IMPORTACAO");
    p->DataType = ftInteger;
    p->SetAsInteger(Lista->cbExibiDocumentosImportacaoXmllgnorada->Checked() ? 1 : 0);
}

void TCaixaEntradaXML::Q_ParametrosEDocBeforeOpen(TDataSet*) {
    TParam* p = Q_ParametrosEDoc->ParamByName("CODIGO_EMPRESA");
    p->DataType = ftFloat;
    p->SetAsFloat(EmpresaSelecionada());
}

double TCaixaEntradaXML::EmpresaSelecionada() const {
    TQuery* e = Lista->Q_Empresa;
    if (!e->Active()) e->Open();
    return e->FieldByName("CODIGO_EMPRESA")->AsFloat();
}

std::string TCaixaEntradaXML::CnpjEmpresaSelecionada() const {
    TQuery* e = Lista->Q_Empresa;
    if (!e->Active()) e->Open();
    return e->FieldByName("CNPJ")->AsString();
}

void TCaixaEntradaXML::Pesquisa() { Lista->btnLocalizaClick(this); }

void TCaixaEntradaXML::Log(const std::string& Texto, TColor Cor) { Lista->AdicionaLinhaResultado(Texto, Cor, {}); }

// ---------------------------------------------------------------------------------------------
// Grid values, colours, selection

TcxGridColumn* TCaixaEntradaXML::Coluna(const std::string& Campo) const {
    return Lista->view_ImportaXML->GetColumnByFieldName(Campo);
}

std::string TCaixaEntradaXML::Valor(TcxCustomGridRecord* r, const std::string& Campo) const {
    TcxGridColumn* c = Coluna(Campo);
    return r && c ? VarToStr(r->Values(c->Index())) : std::string();
}

bool TCaixaEntradaXML::TemManifestacao(TcxCustomGridRecord* r) const {
    const std::string mde = Valor(r, "MDE");
    return mde == "Sim" || mde == "Sim/Confirmado";
}

void TCaixaEntradaXML::view_ImportacaoXmlMdeDescricaoGetProperties(TcxGridColumn*, TcxCustomGridRecord* r,
                                                                    TcxCustomEditProperties*& p) {
    if (TemManifestacao(r)) p = cxEditRepository1ButtonItem1->Properties();
}

void TCaixaEntradaXML::view_ImportacaoXmlMdeDescricaoGetCellHint(TcxGridColumn*, TcxCustomGridRecord* r, std::string& h) {
    if (TemManifestacao(r)) h = "Clique aqui para visualizar os Detalhes da Manifestação";
}

// The invoice tab's event cell: the history button for an imported invoice or a confirmed one.
void TCaixaEntradaXML::view_NotasEntradaULTIMO_EVENTOGetProperties(TcxGridColumn*, TcxCustomGridRecord* r,
                                                                   TcxCustomEditProperties*& p) {
    TcxGridTableView* v = Lista->view_NotasEntrada;
    auto valor = [&](const char* campo) {
        TcxGridColumn* c = v->GetColumnByFieldName(campo);
        return r && c ? VarToStr(r->Values(c->Index())) : std::string();
    };
    if (valor("IMPORTADA_D") == "Sim" || valor("MDE") == "Sim/Confirmado") p = cxEditRepository1ButtonItem1->Properties();
}

TDesenhoCaixaEntrada TCaixaEntradaXML::DesenhoRegistro(TcxCustomGridRecord* r) {
    return DesenhoLinhaCaixaEntrada({Valor(r, "MDE"), Valor(r, "XML"), Valor(r, "CADASTRADO"), Valor(r, "EVENTO"),
                                     Valor(r, "CIENCIAOPERACAO_CONFIRMADA"), Valor(r, "ORIGEM_XML"),
                                     Valor(r, "SITUACAO")});
}

int TCaixaEntradaXML::ContaSelecionadas() {
    int n = 0;
    TcxGridViewData* d = Lista->view_ImportaXML->ViewData();
    for (int i = 0; i < d->RowCount(); ++i)
        if (Valor(d->Rows(i), "check") == "1") ++n;
    return n;
}

int TCaixaEntradaXML::ContaSelecionadasAutorizadas() { return static_cast<int>(SelecionadasAutorizadas().size()); }

std::vector<TcxCustomGridRecord*> TCaixaEntradaXML::SelecionadasAutorizadas() const {
    // The two columns found once: the walk reads them on every row of the period.
    std::vector<TcxCustomGridRecord*> r;
    TcxGridColumn* marca = Coluna("check");
    TcxGridColumn* situacao = Coluna("SITUACAO");
    if (!marca || !situacao) return r;
    const int m = marca->Index(), s = situacao->Index();
    TcxGridViewData* d = Lista->view_ImportaXML->ViewData();
    for (int i = 0; i < d->RowCount(); ++i)
        if (TcxCustomGridRecord* l = d->Rows(i); l && VarToStr(l->Values(m)) == "1" && VarToStr(l->Values(s)) == "AUTORIZADA")
            r.push_back(l);
    return r;
}

void TCaixaEntradaXML::view_ImportacaoXmlCheckPropertiesEditValueChanged(TObject*) {
    TQuery* q = Lista->Q_ImportaXML;
    if (q->Active() && !q->IsEmpty()) ValidaEspecieSelecionada(q->FieldByName("ESPECIE")->AsString());
}

void TCaixaEntradaXML::ValidaEspecieSelecionada(const std::string& Especie) {
    TcxGridViewData* d = Lista->view_ImportaXML->ViewData();
    for (int i = 0; i < d->RowCount(); ++i) {
        TcxCustomGridRecord* r = d->Rows(i);
        if (Valor(r, "check") != "1" || Valor(r, "ESPECIE") == Especie) continue;
        Log("Não é permitido selecionar NF-e e CTe simultaneamente!", clRed);
        TQuery* q = Lista->Q_ImportaXML;
        q->Edit();
        q->FieldByName("check")->SetAsInteger(0);
        q->Post();
        return;
    }
}

void TCaixaEntradaXML::MarcaSelecao(int Modo) {
    TQuery* q = Lista->Q_ImportaXML;
    if (!q->Active() || q->IsEmpty()) return;
    // The grid comes back on its row and alive even when a row cannot be marked.
    struct TVolta {
        TQuery* q;
        TBookmark marca;
        ~TVolta() {
            if (q->State() == dsEdit) q->Cancel();
            if (q->BookmarkValid(marca)) q->GotoBookmark(marca);
            q->FreeBookmark(marca);
            q->EnableControls();
        }
    } volta{q, q->GetBookmark()};
    q->DisableControls();
    for (q->First(); !q->Eof(); q->Next()) {
        int atual = static_cast<int>(q->FieldByName("check")->AsInteger());
        int novo = Modo == 0 ? 1 : Modo == 1 ? 0 : 1 - atual;
        if (novo == atual) continue;
        q->Edit();
        q->FieldByName("check")->SetAsInteger(novo);
        q->Post();
    }
}

// ---------------------------------------------------------------------------------------------
// Manifestation history

void TCaixaEntradaXML::cxEditRepository1ButtonItem1PropertiesButtonClick(TObject*, int) {
    const bool notas = Lista->pgPrincipal->ActivePage() == Lista->tsNotasEntrada;
    std::string chave;
    std::unique_ptr<TF_HistoricoManifesto, TComponentFree> f(Create<TF_HistoricoManifesto>(Lista));
    if (notas) {
        TQuery* n = Lista->Q_Nota_Entrada;
        if (!n->Active() || n->IsEmpty()) return;
        chave = n->FieldByName("CHAVE_ACESSO_NFE")->AsString();
        f->B_Grava->SetVisible(true);
        f->sEspecie = n->FieldByName("ESPECIE")->AsString();
        f->empresa = FormatFloat("0", EmpresaSelecionada());
    } else {
        TQuery* q = Lista->Q_ImportaXML;
        if (!q->Active() || q->IsEmpty()) return;
        const std::string mde = q->FieldByName("MDE")->AsString();
        if (mde != "Sim" && mde != "Sim/Confirmado") return;
        chave = q->FieldByName("CHAVE")->AsString();
        f->B_Grava->SetVisible(false);
    }
    f->chave = chave;
    f->Q_Historico->Close();
    f->Q_Historico->ParamByName("chave")->SetAsString(chave);
    f->Q_Historico->Open();
    f->ShowModal();
}

// ---------------------------------------------------------------------------------------------
// Ignore marks

void TCaixaEntradaXML::btnIgnorarImportacaoClick(TObject*) {
    TQuery* q = Lista->Q_ImportaXML;
    if (!q->Active() || q->IsEmpty()) return;
    if (MessageDlg("Deseja realmente marcar esse documento como \"Importação de XML ignorada\"?", mtConfirmation,
                   {mbYes, mbNo}) != mrYes)
        return;
    nota_entrada_detalhe::Executa("UPDATE kodru_fis.mde_consultaretorno SET ignorar_importacao = 1\n"
                                "WHERE id_mdeconsultaretorno = :id_mdeconsultaretorno",
                                {{"id_mdeconsultaretorno", q->FieldByName("ID_MDECONSULTARETORNO")->AsVariant()}});
    Pesquisa();
}

void TCaixaEntradaXML::btnDesfazerIgnorarImportacaoClick(TObject*) {
    TQuery* q = Lista->Q_ImportaXML;
    if (!q->Active() || q->IsEmpty()) return;
    if (MessageDlg("Deseja realmente desmarcar esse documento como \"Importação de XML ignorada\"?", mtConfirmation,
                   {mbYes, mbNo}) != mrYes)
        return;
    nota_entrada_detalhe::Executa("UPDATE kodru_fis.mde_consultaretorno SET ignorar_importacao = 0\n"
                                "WHERE id_mdeconsultaretorno = :id_mdeconsultaretorno",
                                {{"id_mdeconsultaretorno", q->FieldByName("ID_MDECONSULTARETORNO")->AsVariant()}});
    Pesquisa();
}

void TCaixaEntradaXML::cbExibiDocumentosImportacaoXmllgnoradaClick(TObject*) {
    Pesquisa();
    const bool ignorada = Lista->cbExibiDocumentosImportacaoXmllgnorada->Checked();
    Lista->btnIgnorarImportacao->SetVisible(!ignorada);
    Lista->btnDesfazerIgnorarImportacao->SetVisible(ignorada);
}

// ---------------------------------------------------------------------------------------------
// Organ codes

std::string TCaixaEntradaXML::CodigoOrgaoSefaz(const std::string& UF) {
    nota_entrada_detalhe::TConsultaTemp c("select codigo_orgao_sefaz from kodru_mat.estado where uf = :puf",
                                   {{"puf", Variant(UF)}});
    return c.q->IsEmpty() ? std::string() : c.q->Fields[0]->AsString();
}

std::string TCaixaEntradaXML::UfPorCodigoOrgao(const std::string& CodigoOrgao) {
    nota_entrada_detalhe::TConsultaTemp c("select uf from kodru_mat.estado where codigo_orgao_sefaz = :pcodigo_orgao_sefaz",
                                   {{"pcodigo_orgao_sefaz", Variant(CodigoOrgao)}});
    return c.q->IsEmpty() ? std::string() : c.q->Fields[0]->AsString();
}

// ---------------------------------------------------------------------------------------------

void RegistraCaixaEntradaXML() {
    CriaCaixaEntradaXML = [](TF_Nota_Entrada_Novo* Lista) -> TComponent* { return new TCaixaEntradaXML(Lista); };
}
