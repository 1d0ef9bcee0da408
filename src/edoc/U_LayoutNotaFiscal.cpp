#include "src/edoc/U_LayoutNotaFiscal.h"

#include <memory>

#include "platform/print/Spooler.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocImpressaoFormulario.h"

TF_LayoutNotaFiscal* F_LayoutNotaFiscal = nullptr;
TF_LayoutNotaFiscalDetalhe* F_LayoutNotaFiscalDetalhe = nullptr;

namespace {

TQuery* NovaConsulta(TComponent* dono, const char* nome, const std::string& sql) {
    TQuery* q = NovoComponente<TQuery>(dono, nullptr, nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

TDataSource* Fonte(TComponent* dono, const char* nome, TDataSet* ds) {
    TDataSource* d = NovoComponente<TDataSource>(dono, nullptr, nome);
    d->SetDataSet(ds);
    return d;
}

const char* const kPipelines[] = {"RBpp_NotaFiscal", "RBpp_ItemNota", "RBpp_Imprime_Comprovante_Retencao"};

// One IVA retention receipt: its rows (one per title covered) summed into one, with the
// company's retention settings and the receipt's currency.
const char* const kSqlComprovanteRetencao =
    "SELECT C.ID_RELACIONAMENTO_RETENCAO_IVA, C.NUMERO_COMPROVANTE, C.DATA_PAGAMENTO, "
    "F.RAZAO_SOCIAL NOME_FORNECEDOR, F.CGC RUC_FORNECEDOR, C.DATA_COMPROVANTE, "
    "KODRU_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE(C.ID_RELACIONAMENTO_RETENCAO_IVA) TITULOS, "
    "SUM(NVL(C.VALOR_TRANSACAO, 0)) VALOR_TRANSACAO, SUM(NVL(C.VALOR_IVA_INCLUIDO, 0)) VALOR_IVA_INCLUIDO, "
    "SUM(NVL(C.VALOR_TOTAL, 0)) VALOR_TOTAL, SUM(NVL(C.VALOR_RETENCAO_5, 0)) VALOR_RETENCAO_5, "
    "SUM(NVL(C.VALOR_RETENCAO_10, 0)) VALOR_RETENCAO_10, "
    "SUM(NVL(C.VALOR_RETENCAO_5, 0) + NVL(C.VALOR_RETENCAO_10, 0)) TOTAL_RETENCAO, "
    "KODRU.EXTENSO_ESPANHOL(SUM(NVL(C.VALOR_RETENCAO_5, 0) + NVL(C.VALOR_RETENCAO_10, 0)), C.CODIGO_INDICE) "
    "TOTAL_RETENCAO_EXTENSO, "
    "P.ID_LAYOUT_NOTA_FISCAL LAYOUT_RETENCAO, P.PERCENTUAL_RETENCAO_5, P.PERCENTUAL_RETENCAO_10, I.CIFRA "
    "FROM KODRU_FIS.COMPROVANTE_RETENCAO_IVA C "
    "LEFT JOIN KODRU_FIS.PARAMETRO_RETENCAO_IVA P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA "
    "LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = C.CODIGO_FORNECEDOR "
    "LEFT JOIN KODRU_FIN.INDICE I ON I.CODIGO_INDICE = C.CODIGO_INDICE "
    "WHERE C.ID_RELACIONAMENTO_RETENCAO_IVA = :ID_RELACIONAMENTO_RETENCAO_IVA "
    "GROUP BY C.ID_RELACIONAMENTO_RETENCAO_IVA, C.NUMERO_COMPROVANTE, C.DATA_PAGAMENTO, F.RAZAO_SOCIAL, F.CGC, "
    "C.DATA_COMPROVANTE, C.CODIGO_INDICE, P.ID_LAYOUT_NOTA_FISCAL, P.PERCENTUAL_RETENCAO_5, P.PERCENTUAL_RETENCAO_10, "
    "I.CIFRA";

// The system's text for an invalid parameter, as the spooler reports it.
const char* kParametroIncorreto = "O parâmetro está incorreto.";

}  // namespace

// ------------------------------------------------------------------ template and designer

void TRelatorioModelo::CarregaDoBanco(TDataSet* Store) {
    TField* f = Store->FindField(CampoModelo);
    Texto.clear();
    if (Store->IsEmpty() || !f || f->IsNull()) return;
    TBytes b = f->Value().AsBytes();
    Texto.assign(b.begin(), b.end());
}

void TRelatorioModelo::SalvaNoBanco(TDataSet* Store) {
    Store->Edit();
    Store->FieldByName(CampoModelo)->SetValue(Variant(TBytes(Texto.begin(), Texto.end())));
    Store->Post();
}

TF_GeradorRelatorios::TF_GeradorRelatorios(TComponent* AOwner, TRelatorioModelo* R) : TForm(AOwner), Report(R) {
    SetName("RB_Designer");
    SetCaption("Gerador de Relatórios");
    SetPosition(poScreenCenter);
    SetWindowState(wsMaximized);
    Editor = NovoComponente<TMemo>(this, this, "Editor");
    Editor->SetAlign(alClient);
    Editor->SetText(Report->Texto);
    original_ = Editor->Text();
}

// ------------------------------------------------------------------ the editor

TF_LayoutNotaFiscalDetalhe::TF_LayoutNotaFiscalDetalhe(TComponent* AOwner, TDataSource* ds)
    : TF_DetailGrid5(AOwner), DS_Lista(ds) {
    SetName("F_LayoutNotaFiscalDetalhe");
    SetCaption("Detalhes Layout Nota Fiscal");
    TLabel* l = NovoComponente<TLabel>(this, this, "lblCodigo");
    l->SetCaption("Código");
    DBTextCodigo = NovoComponente<TDBText>(this, this, "DBTextCodigo");
    DBTextCodigo->SetDataSource(ds);
    DBTextCodigo->SetDataField("ID_LAYOUT_NOTA_FISCAL");
    DBTextCodigo->Font()->SetColor(clNavy);
    DBTextCodigo->Font()->SetStyle(TFontStyles{fsBold});
    l = NovoComponente<TLabel>(this, this, "lblDescricao");
    l->SetCaption("Descrição");
    DBEditDescricao = NovoComponente<TDBEdit>(this, this, "DBEditDescricao");
    DBEditDescricao->SetDataSource(ds);
    DBEditDescricao->SetDataField("DESCRICAO");
    DBEditDescricao->SetCharCase(ecUpperCase);
    FirstTabField = DBEditDescricao;
    GroupBoxLayout = NovoComponente<TGroupBox>(this, this, "GroupBoxLayout");
    GroupBoxLayout->SetCaption("Layout");
    B_AbrirArquivo = NovoComponente<TButton>(this, GroupBoxLayout, "B_AbrirArquivo");
    B_AbrirArquivo->SetCaption("A&brir Arquivo");
    B_AbrirArquivo->OnClick = [this](TObject* s) { B_AbrirArquivoClick(s); };

    ppQ_Reports = NovaConsulta(this, "ppQ_Reports", "SELECT * FROM KODRU_FIS.LAYOUT_NOTA_FISCAL L WHERE L.DESCRICAO = :NOME");
    ppQ_Reports->RequestLive = true;
    UPD_ppQ_Reports = NovoComponente<TUpdateSQL>(this, nullptr, "UPD_ppQ_Reports");
    UPD_ppQ_Reports->ModifySQL.SetText(
        "UPDATE KODRU_FIS.LAYOUT_NOTA_FISCAL SET LAYOUT = :LAYOUT WHERE ID_LAYOUT_NOTA_FISCAL = :OLD_ID_LAYOUT_NOTA_FISCAL");
    ppQ_Reports->SetUpdateObject(UPD_ppQ_Reports);
    ppQ_Reports->AfterPost = [this](TDataSet* d) { ppQ_ReportsAfterPost(d); };
    DS_Reports = Fonte(this, "pp_Reports", ppQ_Reports);

    Q_NotaFiscal = NovaConsulta(this, "Q_NotaFiscal", "");
    Q_ItemNota = NovaConsulta(this, "Q_ItemNota", "");
    Q_Imprime_Comprovante_Retencao = NovaConsulta(this, "Q_Imprime_Comprovante_Retencao", kSqlComprovanteRetencao);
    DS_NotaFiscal = Fonte(this, "DS_NotaFiscal", Q_NotaFiscal);
    DS_ItemNota = Fonte(this, "DS_ItemNota", Q_ItemNota);
    DS_Imprime_Comprovante_Retencao = Fonte(this, "DS_Imprime_Comprovante_Retencao", Q_Imprime_Comprovante_Retencao);
}

void TF_LayoutNotaFiscalDetalhe::B_AbrirArquivoClick(TObject*) {
    TDataSet* lista = DS_Lista->DataSet();
    if (lista->State() == dsEdit || lista->State() == dsInsert) {
        Grava();
        lista->Edit();
    }
    if (Trim(lista->FieldByName("DESCRICAO")->AsString()).empty()) {
        MessageDlg("É necessário preencher o campo Descrição! Por favor, verifique!", mtError, {mbOK});
        Abort();
    }
    DesignReport();
}

void TF_LayoutNotaFiscalDetalhe::DesignReport() {
    LoadReport();
    std::unique_ptr<TF_GeradorRelatorios, TComponentFree> d(new TF_GeradorRelatorios(this, CurrentReport));
    RB_Designer = d.get();
    d->OnCloseQuery = [this](TObject* s, bool& pode) { DesignerClose(s, pode); };
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    struct Fim {
        TDatabase* db;
        TF_GeradorRelatorios*& designer;
        ~Fim() {
            designer = nullptr;
            if (db && db->InTransaction()) db->Commit();
        }
    } fim{db, RB_Designer};
    if (db && !db->InTransaction()) db->StartTransaction();
    d->ShowModal();
}

void TF_LayoutNotaFiscalDetalhe::LoadReport() {
    NewReport();
    DestroiFonteDados();
    AtualizaQuerysReport();
    const std::string descricao = DS_Lista->DataSet()->FieldByName("DESCRICAO")->AsString();
    ppQ_Reports->Close();
    ppQ_Reports->ParamByName("NOME")->SetAsString(descricao);
    ppQ_Reports->Open();
    CurrentReport->NomeModelo = descricao;
    CurrentReport->CarregaDoBanco(ppQ_Reports);
}

void TF_LayoutNotaFiscalDetalhe::NewReport() {
    if (CurrentReport) CurrentReport->Free();
    CurrentReport = NovoComponente<TRelatorioModelo>(this, nullptr, "CurrentReport");
}

void TF_LayoutNotaFiscalDetalhe::DestroiFonteDados() {
    for (const char* p : kPipelines)
        if (TComponent* c = FindComponent(p)) c->Free();
}

void TF_LayoutNotaFiscalDetalhe::AtualizaQuerysReport() {
    {
        // The fields the manager's invoice print offers are the ones its queries return.
        std::unique_ptr<TImpressaoFormularioEdoc, TComponentFree> edoc(new TImpressaoFormularioEdoc(nullptr));
        for (auto [destino, origem] : {std::pair{Q_NotaFiscal, edoc->Q_NotaFiscal}, {Q_ItemNota, edoc->Q_ItemNota}}) {
            destino->Close();
            destino->SQL.SetText(origem->SQL.Text());
            for (int i = 0; i < origem->ParamCount() && i < destino->ParamCount(); ++i) {
                destino->Params[i].Name = origem->Params[i].Name;
                destino->Params[i].DataType = origem->Params[i].DataType;
            }
        }
    }
    Fonte(this, kPipelines[0], Q_NotaFiscal);
    Fonte(this, kPipelines[1], Q_ItemNota);
    Fonte(this, kPipelines[2], Q_Imprime_Comprovante_Retencao);
}

void TF_LayoutNotaFiscalDetalhe::DesignerClose(TObject*, bool& CanClose) {
    if (!RB_Designer || !RB_Designer->Modificado()) return;
    if (CurrentReport->NomeModelo.empty())
        CurrentReport->NomeModelo = DS_Lista->DataSet()->FieldByName("DESCRICAO")->AsString();
    switch (MessageDlg("Deseja salvar as alterações?", mtConfirmation, mbYesNoCancel)) {
        case mrYes:
            CurrentReport->Texto = RB_Designer->Editor->Text();
            if (ppQ_Reports->IsEmpty()) throw Exception("Layout " + CurrentReport->NomeModelo + " não encontrado.");
            CurrentReport->SalvaNoBanco(ppQ_Reports);
            break;
        case mrNo:
            break;
        default:
            CanClose = false;
    }
}

void TF_LayoutNotaFiscalDetalhe::ppQ_ReportsAfterPost(TDataSet*) {
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    if (db && db->InTransaction()) db->Commit();
}

// ------------------------------------------------------------------ the list

TF_LayoutNotaFiscal::TF_LayoutNotaFiscal(TComponent* AOwner) : TF_EntryGrid5(AOwner) {
    SetName("F_LayoutNotaFiscal");
    SetCaption("Layout Nota Fiscal");
    MainTable->SQL.SetText("SELECT l.* FROM kodru_fis.layout_nota_fiscal l");
    UPD_MainTable->ModifySQL.SetText(
        "UPDATE kodru_fis.layout_nota_fiscal SET DESCRICAO = :DESCRICAO WHERE ID_LAYOUT_NOTA_FISCAL = :OLD_ID_LAYOUT_NOTA_FISCAL");
    UPD_MainTable->InsertSQL.SetText(
        "INSERT INTO kodru_fis.layout_nota_fiscal (ID_LAYOUT_NOTA_FISCAL, DESCRICAO) VALUES (:ID_LAYOUT_NOTA_FISCAL, :DESCRICAO)");
    UPD_MainTable->DeleteSQL.SetText(
        "DELETE FROM kodru_fis.layout_nota_fiscal WHERE ID_LAYOUT_NOTA_FISCAL = :OLD_ID_LAYOUT_NOTA_FISCAL");
    MainTable->AfterInsert = [this](TDataSet* d) { MainTableAfterInsert(d); };
    DBGrid1 = NovoComponente<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetDataSource(DS_MainTable);
    DBGrid1->SetReadOnly(true);
    for (auto [campo, titulo] : {std::pair{"ID_LAYOUT_NOTA_FISCAL", "Código"}, {"DESCRICAO", "Descrição"}}) {
        TColumn* c = DBGrid1->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
        c->SetReadOnly(true);
    }
    DBGrid1->OnDblClick = [this](TObject* s) { B_AlteraClick(s); };
    B_Pesquisa_Principal->SetVisible(false);
    B_Print->SetVisible(false);
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    F_LayoutNotaFiscal = this;
    F_LayoutNotaFiscalDetalhe = Create<TF_LayoutNotaFiscalDetalhe>(this, DS_MainTable);
    ::F_LayoutNotaFiscalDetalhe = F_LayoutNotaFiscalDetalhe;
}

TF_LayoutNotaFiscal::~TF_LayoutNotaFiscal() {
    if (::F_LayoutNotaFiscalDetalhe == F_LayoutNotaFiscalDetalhe) ::F_LayoutNotaFiscalDetalhe = nullptr;
    if (F_LayoutNotaFiscal == this) F_LayoutNotaFiscal = nullptr;
}

void TF_LayoutNotaFiscal::FormShow(TObject* Sender) {
    TF_EntryGrid5::FormShow(Sender);
    MainTable->Close();
    MainTable->Open();
}

void TF_LayoutNotaFiscal::B_NovoClick(TObject*) { F_LayoutNotaFiscalDetalhe->NovoRegistro(MainTable); }

void TF_LayoutNotaFiscal::B_AlteraClick(TObject* Sender) {
    TF_EntryGrid5::B_AlteraClick(Sender);
    F_LayoutNotaFiscalDetalhe->AlteraRegistro(MainTable);
}

void TF_LayoutNotaFiscal::B_ExcluiClick(TObject* Sender) {
    TF_EntryGrid5::B_ExcluiClick(Sender);
    F_LayoutNotaFiscalDetalhe->ExcluiRegistro(MainTable, true, mrNone);
}

void TF_LayoutNotaFiscal::MainTableAfterInsert(TDataSet* D) {
    D->FieldByName("ID_LAYOUT_NOTA_FISCAL")->SetAsFloat(ProximaSequencia("KODRU_FIS.SQ_LAYOUT_NOTA_FISCAL"));
}

// ------------------------------------------------------------------ paper forms

void TF_LayoutNotaFiscal::SetCustomForm(const std::string& FormName, int ax, int ay) {
    vs::print::ImpressoraAplicacao& atual = vs::print::ImpressoraAtual();
    if (atual.Nome.empty()) return;
    vs::print::ImpressoraAplicacao nova = atual;
    if (nova.Modo) {
        if (vs::print::ImpressoraSpooler* p = vs::print::AbreImpressora(nova.Nome)) {
            std::vector<vs::print::FormaPapel>& formas = p->Formas;
            int total = static_cast<int>(formas.size());
            for (auto it = formas.begin(); it != formas.end(); ++it)
                if (it->Nome == FormName) {
                    formas.erase(it);
                    --total;
                    break;
                }
            if (FormName.empty() || ax <= 0 || ay <= 0) throw Exception(kParametroIncorreto);
            formas.push_back({FormName, ax * 10000, ay * 10000});
            nova.Modo->CampoFormName = true;
            nova.Modo->FormName = FormName;
            nova.Modo->CampoPaperSize = true;
            nova.Modo->PaperSize = total + 1;
        }
    }
    atual = nova;
}

void TF_LayoutNotaFiscal::SetFormToPrinter(const std::string& FormName) {
    vs::print::ImpressoraAplicacao& atual = vs::print::ImpressoraAtual();
    vs::print::ImpressoraSpooler* p = atual.Nome.empty() ? nullptr : vs::print::AbreImpressora(atual.Nome);
    if (!p) throw Exception("OpenPrinter() failed.");
    vs::print::ModoDispositivo& padrao = p->Padrao;
    padrao.FormName = FormName;
    padrao.CampoFormName = true;
    padrao.CampoPaperSize = padrao.CampoPaperLength = padrao.CampoPaperWidth = false;
    atual.Modo.reset();
}

void AtribuiFormularioPersonalizado(TComponent* Dono) {
    std::unique_ptr<TF_LayoutNotaFiscal, TComponentFree> f(Create<TF_LayoutNotaFiscal>(Dono));
    f->SetCustomForm("Custom", 18, 18);
}
