/*
 * Builds a list of accounting inconsistencies that cannot be edited and a printed report over the
 * same query. The constructor makes the query, the grid and the report bands in code, and the
 * helpers in the unnamed namespace name, place and bind the columns and printed fields. FormCreate
 * then works out the company name and the period, and RelatorioBeforePrint copies them into the
 * page header when B_ImprimeClick starts a print. Grid and report share Q_Inconsistencia, so they
 * show the same rows in the same order.
 */
#include "src/core/U_ProcessarContabilizacaoInconsistencia.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// The column's name joins the view's name and the field's: CHAVE in cxGrid1DBTableView1 gives
// cxGrid1DBTableView1CHAVE, the same as the form's member. The view must therefore have its name
// before this runs.
TcxGridDBColumn* Coluna(TcxGridDBTableView* view, const std::string& campo, const std::string& titulo) {
    auto* c = static_cast<TcxGridDBColumn*>(view->CreateColumn());
    c->SetName(view->Name() + campo);
    c->SetCaption(titulo);
    c->DataBinding()->SetFieldName(campo);
    c->HeaderAlignmentHorz = taCenter;
    c->Options.Editing = false;
    return c;
}

// Every printed element made here is 16 units high. Fractions are cut off, not rounded, so a left
// of 64.9 would become 64.
template <class T>
T* Impresso(TComponent* owner, TWinControl* banda, const std::string& nome, double left, double top, double width) {
    T* p = NovoComponente<T>(owner, banda, nome);
    p->SetBounds(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), 16);
    return p;
}

TReportLabel* Rotulo(TComponent* owner, TWinControl* banda, const std::string& nome, const std::string& texto,
                     double left, double top, double width) {
    auto* l = Impresso<TReportLabel>(owner, banda, nome, left, top, width);
    l->SetCaption(texto);
    return l;
}

// The box is named after its field, so CHAVE becomes ppDBCHAVE, and a second box for that field
// under the same owner would get the same name. Auto-size starts off to hold a long value inside
// its column; the caller turns it on where the text must grow.
TReportDBText* Campo(TComponent* owner, TWinControl* banda, TDataSet* dados, const std::string& campo, double left,
                     double top, double width) {
    auto* t = Impresso<TReportDBText>(owner, banda, "ppDB" + campo, left, top, width);
    t->SetDataSet(dados);
    t->SetDataField(campo);
    t->SetAutoSize(false);
    return t;
}

TReportBand* Banda(TComponent* owner, TBandReport* relatorio, const std::string& nome, TReportBandType tipo, int altura) {
    auto* b = NovoComponente<TReportBand>(owner, relatorio, nome);
    b->SetBandType(tipo);
    b->SetHeight(altura);
    return b;
}

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(TComponent* AOwner)
    : TF_Single_Form5(AOwner) {
    SetName("F_ProcessarContabilizacaoInconsistencia");
    SetCaption("Inconsistências Contábeis");
    SetWidth(885);
    SetHeight(560);

    Q_Inconsistencia = NovoComponente<TQuery>(this, nullptr, "Q_Inconsistencia");
    Q_Inconsistencia->DatabaseName = "Data_Base";
    // i.* brings the full descricao_erro that the report prints, while the extra alias descricao
    // feeds the grid's last column, so both are needed.
    Q_Inconsistencia->SQL.Add("select i.*,");
    Q_Inconsistencia->SQL.Add("       substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia->SQL.Add("  from kodru_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia->SQL.Add("order by i.data,");
    Q_Inconsistencia->SQL.Add("         i.especie");
    DS_Inconsistencia = NovoComponente<TDataSource>(this, nullptr, "DS_Inconsistencia");
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);

    B_Imprime = NovoBotaoBarra(this, ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório", 70, 26);
    B_Imprime->SetLayout(blGlyphTop);
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };

    cxGrid1 = NovoComponente<TcxGrid>(this, this, "cxGrid1");
    cxGrid1->SetAlign(alClient);
    // The view gets no parent control; it appears in the grid only through the level below, which
    // receives it in SetGridView.
    cxGrid1DBTableView1 = NovoComponente<TcxGridDBTableView>(this, nullptr, "cxGrid1DBTableView1");
    cxGrid1DBTableView1->DataController()->SetDataSource(DS_Inconsistencia);
    cxGrid1DBTableView1->OptionsView.GroupByBox = false;
    // The footer must be visible for the row count added after the columns to show.
    cxGrid1DBTableView1->OptionsView.Footer = true;
    cxGrid1DBTableView1->OptionsData.Editing = false;
    cxGrid1DBTableView1->OptionsData.Inserting = false;
    cxGrid1DBTableView1->OptionsData.Deleting = false;
    cxGrid1Level1 = cxGrid1->Levels()->Add();
    cxGrid1Level1->SetName("cxGrid1Level1");
    cxGrid1Level1->SetGridView(cxGrid1DBTableView1);
    cxGrid1DBTableView1CODIGO_EMPRESA = Coluna(cxGrid1DBTableView1, "CODIGO_EMPRESA", "Empresa");
    cxGrid1DBTableView1DATA = Coluna(cxGrid1DBTableView1, "DATA", "Data");
    cxGrid1DBTableView1CHAVE = Coluna(cxGrid1DBTableView1, "CHAVE", "Chave");
    cxGrid1DBTableView1ESPECIE = Coluna(cxGrid1DBTableView1, "ESPECIE", "Espécie");
    cxGrid1DBTableView1DOCUMENTO = Coluna(cxGrid1DBTableView1, "DOCUMENTO", "Documento");
    cxGrid1DBTableView1DESCRICAO = Coluna(cxGrid1DBTableView1, "DESCRICAO", "Descrição");
    // The footer counts the rows.
    cxGrid1DBTableView1->DataController()->Summary()->FooterSummaryItems()->Add(cxGrid1DBTableView1CODIGO_EMPRESA,
                                                                                skCount, "Total: 0");

    // The printed list: A4 portrait.
    Relatorio = NovoComponente<TBandReport>(this, nullptr, "Relatorio");
    // The report reads the query itself, while the grid goes through DS_Inconsistencia; both work
    // on one dataset and its single current row.
    Relatorio->SetDataSet(Q_Inconsistencia);
    Relatorio->SetReportTitle("Relação Inconsistências Contabilização");
    Relatorio->BeforePrint = [this](TBandReport* r, bool& p) { RelatorioBeforePrint(r, p); };
    TReportBand* cabecalho = Banda(this, Relatorio, "ppHeaderBand1", rbPageHeader, 96);
    auto* titulo = Rotulo(this, cabecalho, "ppLabelTitulo", "Relação Inconsistências Contabilização", 0, 0, 400);
    titulo->SetAlignToBand(true);
    titulo->SetAlignment(taCenter);
    Rotulo(this, cabecalho, "ppLabelEmpresa", "Empresa:", 0, 24, 60);
    // Left empty here, like pplbPeriodo: the texts are known only after FormCreate and are set
    // just before printing.
    pplbEmpresa = Rotulo(this, cabecalho, "pplbEmpresa", "", 64, 24, 400);
    Rotulo(this, cabecalho, "ppLabelPeriodo", "Período:", 0, 42, 60);
    pplbPeriodo = Rotulo(this, cabecalho, "pplbPeriodo", "", 64, 42, 300);
    // The titles use the same left positions as the detail fields, such as 260 for Documento and
    // 384 for Chave, so a title and its field must move together.
    Rotulo(this, cabecalho, "ppLabelColEmpresa", "Empresa", 0, 70, 60);
    Rotulo(this, cabecalho, "ppLabelColEspecie", "Espécie", 64, 70, 100);
    Rotulo(this, cabecalho, "ppLabelColDocumento", "Documento", 260, 70, 120);
    Rotulo(this, cabecalho, "ppLabelColChave", "Chave", 384, 70, 200);
    // The first row of fields ends at 16; the description starts at 18 and, before it grows, ends
    // at 34, inside the band's 40.
    TReportBand* detalhe = Banda(this, Relatorio, "ppDetailBand1", rbDetail, 40);
    Campo(this, detalhe, Q_Inconsistencia, "CODIGO_EMPRESA", 0, 0, 60);
    Campo(this, detalhe, Q_Inconsistencia, "ESPECIE", 64, 0, 100);
    // Neighbouring fields keep a gap of 4: ESPECIE ends at 64 + 100 = 164, DATA runs from 168 to
    // 256 and DOCUMENTO starts at 260.
    Campo(this, detalhe, Q_Inconsistencia, "DATA", 168, 0, 88);
    Campo(this, detalhe, Q_Inconsistencia, "CHAVE", 384, 0, 300);
    Campo(this, detalhe, Q_Inconsistencia, "DOCUMENTO", 260, 0, 120);
    // The whole description prints (the grid shows only its first 250 characters): the box
    // follows the text instead of cutting it.
    Campo(this, detalhe, Q_Inconsistencia, "DESCRICAO_ERRO", 0, 18, 700)->SetAutoSize(true);
    TReportBand* rodape = Banda(this, Relatorio, "ppFooterBand1", rbPageFooter, 24);
    Rotulo(this, rodape, "ppLabelRodape", "Kodru - Sistemas Corporativos - RB", 0, 4, 260);
    auto* emissao = Impresso<TReportSysData>(this, rodape, "ppSystemEmissao", 300, 4, 200);
    emissao->SetData(sdDate);
    emissao->SetText("Emissão: ");
    auto* pagina = Impresso<TReportSysData>(this, rodape, "ppSystemPagina", 600, 4, 100);
    pagina->SetData(sdPageNumber);
    pagina->SetText("Pag.: ");
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(TObject* Sender) {
    TF_Single_Form5::FormCreate(Sender);
    Variant empresa = EmpresaAtual();
    // With no current company the name is looked up for number 0, which avoids converting a null
    // value.
    sEmpresaContabil = NomeEmpresa(empresa.IsNullOrEmpty() ? 0 : empresa.AsFloat());
    // The server's date is used rather than the workstation's, and it is read once so that both
    // ends of the period are the same day even around midnight.
    const std::string hoje = DateToStr(DataHoraServidor());
    sPeriodoContabil = hoje + " a " + hoje;
}

// Copies the texts at print time, so values assigned to the two strings after FormCreate still
// reach the page. The print flag is left as it came.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(TBandReport*, bool&) {
    pplbEmpresa->SetCaption(sEmpresaContabil);
    pplbPeriodo->SetCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(TObject*) { Relatorio->Print(false); }
