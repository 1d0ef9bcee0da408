/*
 * Lists the import form's advance titles in a multi-select grid and copies the selected ones into
 * that form's RxMTitulos, marked with Adiantamento = 1. Both datasets are reached through the form
 * passed as Importacao, so the two windows share their cursors and rows. rVALOR_TOTAL must be set
 * before the button is used, because the check on the selected sum and the cap on each amount both
 * compare with it. Accepted titles also go into IN list 1, and the advance query is reopened once
 * the copying ends.
 */
#include "src/xml_import/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "src/core/C_EntryGrid2.h"
#include "src/core/C_Global_Form.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml::sql;

// Starts null, and neither the constructor nor any method here assigns it.
TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3* F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 = nullptr;

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3(
    TComponent* AOwner, TQuadroImportacaoXml& Importacao)
    : TF_Single_Form(AOwner), F(Importacao) {
    SetName("F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3");
    SetCaption("Titulo Adiantamento");
    btnAdicionaVencimento = NovoComponente<TSpeedButton>(this, this, "btnAdicionaVencimento");
    btnAdicionaVencimento->SetCaption("Adiciona no Vencimento");
    btnAdicionaVencimento->SetHint("Adiciona no Vencimento");
    btnAdicionaVencimento->OnClick = [this](TObject* s) { btnAdicionaVencimentoClick(s); };
    DBGrid1 = NovoComponente<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetDataSource(F.DS_Titulo_Adiantamento);
    TDBGridOptions o = DBGrid1->Options();
    // dgMultiSelect is what lets SelectedRows hold several titles, which the button handler and
    // the sum depend on. The options are read into a local set, extended and then set back, so the
    // grid's existing options are kept.
    o.Include(dgMultiSelect).Include(dgTitleClick).Include(dgConfirmDelete).Include(dgCancelOnExit);
    DBGrid1->SetOptions(o);
    const std::pair<const char*, const char*> colunas[] = {
        {"CODIGO_EMPRESA", "Empresa"},          {"DATA_EMISSAO", "Data Emissão"},
        {"NUMERO_TITULO", "Número Título"},      {"OC", "Ordem Compra"},
        {"DESCRICAO_ORIGEM", "Origem"},          {"DATA_VENCIMENTO", "Vencimento"},
        {"VALOR", "Valor Título"},               {"VALOR_ABERTO", "Valor Aberto"},
        {"RESSARCIMENTO_ABERTO", "Ressarcimento em Aberto"}, {"DATA_BAIXA", "Data Liquidação"},
        {"CODIGO_FORNECEDOR", "Fornecedor"},     {"RAZAO_SOCIAL_FORNECEDOR", "Razão Social"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = DBGrid1->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::FormShow(TObject* Sender) {
    TF_Single_Form::FormShow(Sender);
    TDataSet* q = F.Q_Titulo_Adiantamento;
    // The OC column is shown if at least one title has a purchase order that is not blank. Finding
    // that out takes a pass over the whole query, so the cursor is put back on the first row
    // afterwards.
    bool comOrdem = false;
    if (q->Active())
        for (q->First(); !q->Eof(); q->Next())
            if (!Trim(Txt(q, "OC")).empty()) comOrdem = true;
    for (int i = 0; i < DBGrid1->Columns()->Count(); ++i)
        if (DBGrid1->Columns()->Items(i)->FieldName() == "OC") DBGrid1->Columns()->Items(i)->SetVisible(comOrdem);
    if (q->Active()) q->First();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::DBGrid1TitleClick(TColumn* Column) { OrdenaGridPorTitulo(Column); }

double TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::SomaValorAbertoSelecionado() {
    TDataSet* q = F.Q_Titulo_Adiantamento;
    double soma = 0;
    // Jumping to each selected row moves the cursor the grid shares, so the starting row is kept
    // and restored if its bookmark is still valid.
    TBookmark volta = q->GetBookmark();
    for (int i = 0; i < DBGrid1->SelectedRows()->Count(); ++i) {
        q->GotoBookmark(DBGrid1->SelectedRows()->Items(i));
        soma += Num(q, "VALOR_ABERTO");
    }
    if (q->BookmarkValid(volta)) q->GotoBookmark(volta);
    return soma;
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::btnAdicionaVencimentoClick(TObject*) {
    TQuery* q = F.Q_Titulo_Adiantamento;
    const int selecionados = DBGrid1->SelectedRows()->Count();
    if (selecionados == 0) {
        Application->MessageBox("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !", "Erro", MB_OK | MB_ICONERROR);
        if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
        return;
    }
    // A single title skips this check, since its amount is capped below. With a total of 1000,
    // selecting 600 and 500 is refused (1100 > 1000), 600 and 400 passes because an equal sum is
    // allowed, and 1100 alone passes and enters as 1000.
    if (selecionados >= 2) {
        const double s = SomaValorAbertoSelecionado();
        if (s == 0 && rVALOR_TOTAL == 0) {
            Application->MessageBox("Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!", "Atenção",
                                    MB_OK | MB_ICONWARNING);
            if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
            return;
        }
        if (s > rVALOR_TOTAL) {
            Application->MessageBox("Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao valor total da nota!",
                                    "Atenção", MB_OK | MB_ICONWARNING);
            if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
            return;
        }
    }
    // Emptied before the loop so that list 1 ends up with the titles accepted by this click.
    LimpaClausulaIn(1);
    // Run only when the loop is over or being left, since closing the query would take away the
    // rows it is walking.
    auto reabre = [q] {
        q->Close();
        q->Open();
    };
    // The statement's order, first to last, whatever order the rows were selected in.
    for (q->First(); !q->Eof(); q->Next()) {
        if (!DBGrid1->SelectedRows()->CurrentRowSelected()) continue;
        const double seq = Num(q, "SEQUENCIAL_TITULO_PAGAR");
        // A title already among the import's titles is passed over without a message, so selecting
        // it again does not duplicate it.
        bool jaTem = false;
        for (F.RxMTitulos->First(); !F.RxMTitulos->Eof(); F.RxMTitulos->Next())
            if (Num(F.RxMTitulos, "SequencialTitulo") == seq) jaTem = true;
        if (jaTem) continue;
        // No settlement date means the advance is unpaid. The run stops at that title: those added
        // before it stay in RxMTitulos, and the later ones are not looked at.
        if (Nulo(q, "DATA_BAIXA")) {
            const std::string numero = Txt(q, "NUMERO_TITULO");
            Application->MessageBox("O adiantamento não está liquidado! Efetue a liquidação deste título (" + numero +
                                        ") para poder inclui-lo nos Vencimentos desta Nota!",
                                    "Erro", MB_OK | MB_ICONERROR);
            reabre();
            return;
        }
        const double aberto = Num(q, "VALOR_ABERTO");
        F.RxMTitulos->Append();
        // Never more than the document total: 1500 open against a total of 1000 enters as 1000,
        // while 800 open enters as 800.
        F.RxMTitulos->FieldByName("Valor")->SetAsFloat(aberto > rVALOR_TOTAL ? rVALOR_TOTAL : aberto);
        // Only the first seven characters are kept, so "123456789" becomes "1234567".
        F.RxMTitulos->FieldByName("NumeroDuplicata")->SetAsString(Txt(q, "NUMERO_TITULO").substr(0, 7));
        F.RxMTitulos->FieldByName("DataVencimento")->SetValue(q->FieldByName("DATA_VENCIMENTO")->Value());
        F.RxMTitulos->FieldByName("Fornecedor")->SetValue(q->FieldByName("CODIGO_FORNECEDOR")->Value());
        F.RxMTitulos->FieldByName("RazaoSocial")->SetValue(q->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->Value());
        F.RxMTitulos->FieldByName("Sequencial")->SetAsFloat(seq);
        F.RxMTitulos->FieldByName("Aprovado")->SetAsFloat(Num(q, "SITUACAO_APROVACAO"));
        // The duplicate test above compares this field, so it must be filled for every row added
        // here.
        F.RxMTitulos->FieldByName("SequencialTitulo")->SetAsFloat(seq);
        F.RxMTitulos->FieldByName("Adiantamento")->SetAsFloat(1);
        F.RxMTitulos->Post();
        InsereClausulaIn(1, Variant(seq));
    }
    reabre();
}
