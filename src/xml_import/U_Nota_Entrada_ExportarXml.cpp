/*
 * Lists received invoices that have a stored XML, for a company and an entry period, and writes
 * the XML of the ticked ones to disk under the company's base path. AtualizaDados reloads the
 * companies, picks one and calls AbreNotas, which loads the invoices. The ticks live in the Check
 * column of Q_Nota_Entrada, set by the grid or by Marca and read by B_GravaClick. The current row
 * of Q_Empresa is shared state: it supplies the company filter, the base path and the CNPJ of the
 * folder, so it has to be positioned before invoices are opened or exported.
 */
#include "src/xml_import/U_Nota_Entrada_ExportarXml.h"

#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

TF_Nota_Entrada_ExportarXml* F_Nota_Entrada_ExportarXml = nullptr;

namespace {

// Owner frees the query along with the form. The query is returned closed, so parameters can still
// be set before it is opened.
TQuery* Consulta(TComponent* Owner, const char* Nome, const char* SQL) {
    auto* q = NovoComponente<TQuery>(Owner, nullptr, Nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(SQL);
    return q;
}

}  // namespace

TF_Nota_Entrada_ExportarXml::TF_Nota_Entrada_ExportarXml(TComponent* AOwner) : TF_DetailGrid5(AOwner) {
    SetName("F_Nota_Entrada_ExportarXml");
    SetCaption("Exportar XML");
    B_Novo->SetVisible(false);
    B_Grava->SetCaption("&Exportar");
    B_Grava->SetHint("Exportar XML para a Caminho configurado nos Parâmetros Fiscais");
    // The outer join keeps companies that have no parameter row; their CAMINHO_BASE is null and
    // the export refuses them. Code 0, "<Todas>", also has no path, so it serves for viewing
    // invoices of several companies but not for exporting. TO_CHAR leaves a space for the sign, so
    // company 1 reads "( 01) " and then its name.
    Q_Empresa = Consulta(this, "Q_Empresa",
                         "SELECT * FROM (SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || "
                         "E.RAZAO_SOCIAL RAZAO_SOCIAL, P.CAMINHO_BASE, E.CGC FROM KODRU_FIS.EMPRESA E, "
                         "KODRU_FIS.PARAMETRO_LIVROS P WHERE P.CODIGO_EMPRESA(+) = E.CODIGO_EMPRESA "
                         "AND KODRU.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1 "
                         "UNION ALL SELECT 0 CODIGO_EMPRESA, '<Todas>' RAZAO_SOCIAL, NULL CAMINHO_BASE, NULL CGC FROM DUAL) "
                         "ORDER BY RAZAO_SOCIAL");
    DS_Empresa = NovoComponente<TDataSource>(this, nullptr, "DS_Empresa");
    DS_Empresa->SetDataSet(Q_Empresa);
    // The plain join to MDE_XMLNFE limits the list to invoices whose access key has a stored XML;
    // the left joins only add descriptions and drop nothing. Company 0 switches off the company
    // filter, yet EMPRESAS_PERMITIDAS still applies. When the supplier has no CGC, the sender's
    // code and name come from the customer instead. The manifest event shown is the one with the
    // highest ID_HISTORICO_MANIFESTO for the key.
    Q_Nota_Entrada = Consulta(
        this, "Q_Nota_Entrada",
        "SELECT 0 \"Check\", N.*, NVL(MD.CODIGO, MDC.CODIGO) CODIGO_MODELO_DOCUMENTO, "
        "MD.DESCRICAO DESCRICAO_MODELO_DOCUMENTO, "
        "SUBSTR(CASE WHEN NFE.ID_NOTA_FISCAL IS NOT NULL AND NFE.EMITENTE = 0 "
        "THEN KODRU_NFE.DESCRICAO_SITUACAO(NFE.SITUACAO, 'NF') "
        "ELSE KODRU_NFE.DESCRICAO_SITUACAO(N.SITUACAO, 'NE') END, 1, 255) DESC_SITUACAO, "
        "SUBSTR(CASE WHEN NFE.ID_NOTA_FISCAL IS NOT NULL AND NFE.EMITENTE = 0 "
        "THEN KODRU_NFE.DESCRICAO_FORMA_EMISSAO(NVL(NFE.FORMA_EMISSAO, 1)) END, 1, 255) DESC_FORMA_EMISSAO, "
        "DECODE(F.CGC, NULL, N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR) CODIGO_CLIENTE_FORNECEDOR, "
        "DECODE(F.CGC, NULL, C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) NOME_CLIENTE_FORNECEDOR, F.CGC CGC_FORNECEDOR, "
        "NFE.USUARIO_CRIACAO || ' ' || TO_CHAR(NFE.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI') CRIACAO, "
        "DECODE(N.IMPORTADA, 1, 'Sim', 'Não') IMPORTADA_D, UE.MDE, UE.EVENTO ULTIMO_EVENTO, TI.VALOR VALOR_TITULO, "
        "X.ARQUIVO_XML DOWNLOAD, X.CHAVE "
        "FROM KODRU_MAT.NOTA_ENTRADA N "
        "JOIN KODRU_FIS.MDE_XMLNFE X ON X.CHAVE = N.CHAVE_ACESSO_NFE "
        "LEFT JOIN KODRU_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA "
        "LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
        "LEFT JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
        "LEFT JOIN KODRU_NFE.NOTA_FISCAL NFE ON NFE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
        "LEFT JOIN KODRU_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD "
        "LEFT JOIN KODRU_FIS.MODELO_DOCUMENTO_EFD MDC ON MDC.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD "
        "LEFT JOIN KODRU_FIN.TITULO_PAGAR TI ON TI.SEQUENCIAL_TITULO_PAGAR = N.SEQUENCIAL_TITULO_PAGAR "
        "LEFT JOIN (SELECT H.CHAVE_ACESSO, DECODE(H.EVENTO, 'CO', 'Sim/Confirmado', '1', 'Sim/Confirmado', 'Sim') MDE, "
        "DECODE(H.EVENTO, '1', 'Confirmação da Operação', 'CO', 'Confirmação da Operação', "
        "'2', 'Ciência da Operação', 'CC', 'Ciência da Operação', '3', 'Desconhecimento', 'DO', 'Desconhecimento', "
        "'4', 'Operação não Realizada', 'OR', 'Operação não Realizada', 'X', 'Desacordo', NULL) EVENTO "
        "FROM KODRU_NFE.HISTORICO_MANIFESTO H WHERE H.ID_HISTORICO_MANIFESTO = (SELECT MAX(H2.ID_HISTORICO_MANIFESTO) "
        "FROM KODRU_NFE.HISTORICO_MANIFESTO H2 WHERE H2.CHAVE_ACESSO = H.CHAVE_ACESSO)) UE "
        "ON UE.CHAVE_ACESSO = N.CHAVE_ACESSO_NFE "
        "WHERE (N.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0) "
        "AND N.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS) "
        "AND N.ORIGEM IN ('M', 'D', 'R', 'A') "
        "AND NOT EXISTS (SELECT 1 FROM KODRU_VEN.DEVOLUCAO_CLIENTE DC WHERE DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
        "AND TRUNC(N.DATA_ENTRADA) BETWEEN :DATA_INICIAL AND :DATA_FINAL "
        "ORDER BY N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA");
    // Check is a constant 0 in the SELECT, not a table column. Cached updates let the ticks be
    // edited and posted in memory, and nothing here applies them to the database. Reopening the
    // query therefore clears every tick.
    Q_Nota_Entrada->CachedUpdates = true;
    DS_Nota_Entrada = NovoComponente<TDataSource>(this, nullptr, "DS_Nota_Entrada");
    DS_Nota_Entrada->SetDataSet(Q_Nota_Entrada);
    NovoComponente<TLabel>(this, this, "lbEmpresa")->SetCaption("E&mpresa");
    Combo_Empresa = NovoComponente<TDBLookupComboBox>(this, this, "Combo_Empresa");
    Combo_Empresa->SetListSource(DS_Empresa);
    Combo_Empresa->SetKeyField("CODIGO_EMPRESA");
    Combo_Empresa->SetListField("RAZAO_SOCIAL");
    lbCaminho = NovoComponente<TLabel>(this, this, "lbCaminho");
    NovoComponente<TLabel>(this, this, "lbPeriodo")->SetCaption("Período Entrada");
    DataInicialEd = NovoComponente<TDateTimePicker>(this, this, "DataInicialEd");
    DataFinalEd = NovoComponente<TDateTimePicker>(this, this, "DataFinalEd");
    grdNotasEntrada = NovoComponente<TcxGrid>(this, this, "grdNotasEntrada");
    view_NotasEntrada = NovoComponente<TcxGridDBTableView>(this, nullptr, "view_NotasEntrada");
    view_NotasEntrada->DataController()->SetDataSource(DS_Nota_Entrada);
    grdNotasEntrada->Levels()->Add()->SetGridView(view_NotasEntrada);
    // Editing has to be on for the view as a whole; the column loop below then turns it off for
    // each column except Check.
    view_NotasEntrada->OptionsData.Editing = true;  // the check box only
    struct Coluna {
        const char* campo;
        const char* titulo;
        bool visivel;
    };
    const Coluna colunas[] = {
        {"Check", "", true},
        {"CODIGO_EMPRESA", "Emp.", true},
        {"CODIGO_MODELO_DOCUMENTO", "Mod.", true},
        {"ESPECIE", "Esp.", true},
        {"SERIE", "Série", true},
        {"NOTA_ENTRADA", "Documento", true},
        {"DESC_SITUACAO", "Situação", true},
        {"DESC_FORMA_EMISSAO", "Modo", true},
        {"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria", true},
        {"CODIGO_CLIENTE_FORNECEDOR", "Remetente", true},
        {"NOME_CLIENTE_FORNECEDOR", "Razão Social", true},
        {"DATA_EMISSAO", "Emissão", true},
        {"DATA_ENTRADA", "Entrada", true},
        {"VALOR_TOTAL", "Valor Total", true},
        {"CHAVE_ACESSO_NFE", "Chave de Acesso", true},
        {"IMPORTADA_D", "Importada", true},
        {"CRIACAO", "Criação", true},
        {"ULTIMO_EVENTO", "MDe", true},
        {"SITUACAO", "SITUACAO", false},
        {"SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", false},
        {"MDE", "MDE", false},
    };
    for (const Coluna& c : colunas) {
        TcxGridDBColumn* col = view_NotasEntrada->CreateColumn();
        col->SetName(std::string("view_NotasEntrada") + c.campo);
        col->SetCaption(c.titulo);
        col->DataBinding()->SetFieldName(c.campo);
        col->SetVisible(c.visivel);
        col->Options.Editing = std::string(c.campo) == "Check";
        if (col->Options.Editing) {
            // The mark is 1 or 0, as the export and the selection buttons read it.
            auto* p = col->SetPropertiesClass<TcxCheckBoxProperties>();
            p->ValueChecked = Variant(1);
            p->ValueUnchecked = Variant(0);
            // Posts the tick as soon as it is clicked, without waiting for the user to leave the
            // cell.
            p->ImmediatePost = true;
        }
    }
    auto legenda = [this](const char* nome, const char* texto) {
        auto* l = NovoComponente<TLabel>(this, this, nome);
        l->SetCaption(texto);
        return l;
    };
    lbLegendaAbertas = legenda("lbLegendaAbertas", "Abertas");
    lbLegendaDivergentes = legenda("lbLegendaDivergentes", "Divergentes");
    lbLegendaCanceladas = legenda("lbLegendaCanceladas", "Canceladas");
    lbLegendaFechadas = legenda("lbLegendaFechadas", "Fechadas");
    lbLegendaAdvertencias = legenda("lbLegendaAdvertencias", "Advertências");
    lbLegendaDenegadas = legenda("lbLegendaDenegadas", "Denegadas");
    // Each button passes its mode to Marca: 1 ticks, 0 clears, -1 inverts.
    auto botao = [this](const char* nome, const char* texto, int modo) {
        auto* b = NovoComponente<TButton>(this, this, nome);
        b->SetCaption(texto);
        b->OnClick = [this, modo](TObject*) { Marca(modo); };
        return b;
    };
    b_SelecionarTodos = botao("b_SelecionarTodos", "Selecionar Todos", 1);
    b_DesmarcarTodos = botao("b_DesmarcarTodos", "Desmarcar Todos", 0);
    b_InverterSelecao = botao("b_InverterSelecao", "Inverter Seleção", -1);
    // A change to either date reloads the companies as well as the invoices, whereas closing the
    // company list only reopens the invoices for the row chosen there.
    DataInicialEd->OnChange = [this](TObject*) { AtualizaDados(); };
    DataFinalEd->OnChange = [this](TObject*) { AtualizaDados(); };
    Combo_Empresa->OnCloseUp = [this](TObject*) { AbreNotas(); };
    // Keeps the path label in step with the company row, whichever way the cursor moves.
    Q_Empresa->AfterScroll = [this](TDataSet*) { lbCaminho->SetCaption(Q_Empresa->FieldByName("CAMINHO_BASE")->AsString()); };
    // The first instance takes the global pointer and a later one leaves it alone. The destructor
    // clears it only when it points to the instance being destroyed, so it does not dangle and
    // another form's registration is not lost.
    if (!F_Nota_Entrada_ExportarXml) F_Nota_Entrada_ExportarXml = this;
}

TF_Nota_Entrada_ExportarXml::~TF_Nota_Entrada_ExportarXml() {
    if (F_Nota_Entrada_ExportarXml == this) F_Nota_Entrada_ExportarXml = nullptr;
}

void TF_Nota_Entrada_ExportarXml::FormShow(TObject* Sender) { TF_DetailGrid5::FormShow(Sender); }

// Builds base path, CNPJ digits, then year and month of entry, without a trailing delimiter. Base
// "/xml", CNPJ "12.345.678/0001-90" and an entry in March 2024 give "/xml/12345678000190/2024-03"
// where the delimiter is "/".
std::string TF_Nota_Entrada_ExportarXml::PastaExportacao(const std::string& CaminhoBase, const std::string& Cgc,
                                                         TDateTime Entrada) {
    // The CNPJ by its digits: a stored "/" would split the path.
    return IncludeTrailingPathDelimiter(CaminhoBase) + SomenteNumeros(Cgc) + PathDelim + FormatDateTime("yyyy-mm", Entrada);
}

// Q_Empresa must be open and on the wanted row, because the company filter is read from it. The
// query is closed first so that the new parameters take effect on opening.
void TF_Nota_Entrada_ExportarXml::AbreNotas() {
    Q_Nota_Entrada->Close();
    Q_Nota_Entrada->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat());
    // The cast drops the time of day, so 45000.75 becomes 45000. The statement compares
    // TRUNC(DATA_ENTRADA) with both limits, so a time left in the initial date would exclude
    // invoices entered on that first day.
    Q_Nota_Entrada->ParamByName("DATA_INICIAL")->SetAsDateTime(static_cast<double>(static_cast<long>(DataInicialEd->Date())));
    Q_Nota_Entrada->ParamByName("DATA_FINAL")->SetAsDateTime(static_cast<double>(static_cast<long>(DataFinalEd->Date())));
    Q_Nota_Entrada->Open();
}

void TF_Nota_Entrada_ExportarXml::AtualizaDados() {
    // The company chosen on the invoice list, else the one already chosen here.
    double atual = F_Nota_Entrada_Novo && F_Nota_Entrada_Novo->Q_Empresa->Active()
                       ? F_Nota_Entrada_Novo->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat()
                       : (Q_Empresa->Active() ? Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat() : 0);
    Q_Empresa->Close();
    Q_Empresa->Open();
    for (Q_Empresa->First(); !Q_Empresa->Eof(); Q_Empresa->Next())
        if (Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat() == atual) break;
    // Reaching the end means the company is no longer in the list, so the first row is taken
    // rather than leaving the cursor past the last one.
    if (Q_Empresa->Eof()) Q_Empresa->First();
    Combo_Empresa->SetKeyValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsVariant());
    lbCaminho->SetCaption(Q_Empresa->FieldByName("CAMINHO_BASE")->AsString());
    AbreNotas();
}

// Sets the tick on every row of the open query: 1 or 0 is stored as given, and a negative mode
// stores 1 minus the current value, so 1 becomes 0 and 0 becomes 1. A closed or empty query is
// left untouched.
void TF_Nota_Entrada_ExportarXml::Marca(int Modo) {
    TDataSet* d = Q_Nota_Entrada;
    if (!d->Active() || d->IsEmpty()) return;
    // With the grid frozen; the current row stays current.
    const int linha = d->RecNo();
    d->DisableControls();
    // The destructor also runs when Edit or Post throws, so the grid cannot stay frozen. It
    // returns to the saved row before enabling the controls, which keeps the grid from showing the
    // jump.
    struct Libera {
        TDataSet* d;
        int linha;
        ~Libera() {
            if (linha > 0) d->SetRecNo(linha);
            d->EnableControls();
        }
    } libera{d, linha};
    for (d->First(); !d->Eof(); d->Next()) {
        d->Edit();
        int atual = static_cast<int>(d->FieldByName("Check")->AsInteger());
        d->FieldByName("Check")->SetAsInteger(Modo < 0 ? 1 - atual : Modo);
        d->Post();
    }
}

// Exports the ticked rows after three checks: at least one tick, a base path on the current
// company, and the user's confirmation. Nothing is written and no tick changes until all three
// pass.
void TF_Nota_Entrada_ExportarXml::B_GravaClick(TObject*) {
    TDataSet* d = Q_Nota_Entrada;
    bool algum = false;
    for (d->First(); d->Active() && !d->Eof(); d->Next()) algum = algum || d->FieldByName("Check")->AsInteger() == 1;
    if (!algum) {
        Application->MessageBox("Não há notas fiscais selecionadas.", "Informação", MB_ICONINFORMATION);
        return;
    }
    const std::string base = Q_Empresa->FieldByName("CAMINHO_BASE")->AsString();
    if (base.empty()) {
        Application->MessageBox("É necessário configurar o Caminho Base na aba \"Importação XML\" dos Parâmetros Fiscais.",
                                "Informação", MB_ICONINFORMATION);
        return;
    }
    if (Application->MessageBox("Deseja exportar o arquivo XML das Notas selecionadas?", "Confirmação",
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const std::string cgc = Q_Empresa->FieldByName("CGC")->AsString();
    for (d->First(); !d->Eof(); d->Next()) {
        if (d->FieldByName("Check")->AsInteger() == 1) {
            // The month folder comes from each invoice's own entry date, so one run may fill
            // several folders. The CNPJ and base path are those of the selected company for all of
            // them.
            std::string pasta = PastaExportacao(base, cgc, d->FieldByName("DATA_ENTRADA")->AsDateTime());
            // The exception ends the run at this row. Files already written stay, and this row and
            // the ones after it keep their ticks, so a new run continues from here.
            if (!DirectoryExists(pasta) && !ForceDirectories(pasta)) throw Exception("Não foi possível criar a pasta " + pasta);
            std::string arquivo = IncludeTrailingPathDelimiter(pasta) + "NF" + d->FieldByName("CHAVE")->AsString() + ".xml";
            // An existing file is kept as it is, not overwritten. The name carries the access key,
            // so exporting the same invoice again finds its earlier file; the row is still
            // unticked and the closing message is the same.
            if (!FileExists(arquivo)) vs::os::WriteAllText(arquivo, d->FieldByName("DOWNLOAD")->AsString());
        }
        // The tick is cleared only after the file step for the row has succeeded.
        d->Edit();
        d->FieldByName("Check")->SetAsInteger(0);
        d->Post();
    }
    d->First();
    Application->MessageBox("Arquivos exportados com sucesso no caminho \"" + base + "\"!", "Informação", MB_ICONINFORMATION);
}
