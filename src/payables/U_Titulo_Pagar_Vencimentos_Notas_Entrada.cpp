/*
 * Lists the payable titles of one inbound invoice in a read-only grid, with open and paid amounts
 * worked out by the database. The constructor builds the query, data source and columns but opens
 * nothing. FormShow passes pb_Sequencial_Nota_Entrada to the query and opens it, so the caller
 * must set that field before showing the form.
 */
#include "src/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "src/payables/TituloPagarSql.h"

TF_Titulo_Pagar_Vencimentos_Notas_Entrada* F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;

namespace {
// Shared by both halves of the union, which must have the same columns in the same order. It ends
// after the join with ESPECIE_TITULO, so each half can add its own JOIN or WHERE. DECODE has no
// default: an origin not listed comes out null.
const char* const kColunasTitulo =
    " DECODE(T.ORIGEM,'M','Notas de Entradas','T','Contatos','A','Adiantamentos','D','Outras Despesas','P','Previsões',"
    "'C','Acadêmico','O','Conversão','L','Folha de Pagamento') ORIGEM, T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE,"
    " E.DESCRICAO, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR,"
    " KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ABERTO,"
    " KODRU_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDADO"
    " FROM KODRU_FIN.TITULO_PAGAR T LEFT JOIN KODRU_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO";
}

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(TComponent* AOwner)
    : TF_Single_Form5(AOwner) {
    SetName("F_Titulo_Pagar_Vencimentos_Notas_Entrada");
    SetCaption("Vencimentos da Nota de Entrada");
    // NOT EXISTS looks at the due-date rows of any invoice, so a title linked to another invoice
    // is left out of the first half. UNION also removes duplicates: a title linked by two rows of
    // this invoice appears once. ORDER BY 6, 7 means issue date, then due date, and shifts if
    // columns are added before them.
    Q_VencimentosNotaEntrada = vs::payables::NovaConsulta(
        this, "Q_VencimentosNotaEntrada",
        std::string("SELECT /* PRG #7927 */") + kColunasTitulo +
            " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA V"
            " WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"
            " UNION SELECT" + kColunasTitulo +
            " JOIN KODRU_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"
            " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY 6, 7");
    // The formats are applied after each opening, when the result's fields can be found by name.
    Q_VencimentosNotaEntrada->AfterOpen = [](TDataSet* d) {
        for (const char* c : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"}) d->FieldByName(c)->DisplayFormat = ",0.00";
    };
    DS_VencimentosNotaEntrada = NovoComponente<TDataSource>(this, nullptr, "DS_VencimentosNotaEntrada");
    DS_VencimentosNotaEntrada->SetDataSet(Q_VencimentosNotaEntrada);
    DBGrid1 = NovoComponente<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetDataSource(DS_VencimentosNotaEntrada);
    DBGrid1->SetReadOnly(true);
    const std::pair<const char*, const char*> colunas[] = {
        {"ORIGEM", "Origem"}, {"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"CODIGO_ESPECIE", "Espécie"},
        {"NUMERO_TITULO", "Número Título"}, {"DATA_EMISSAO", "Emissão"}, {"DATA_VENCIMENTO", "Vencimento"},
        {"VALOR", "Valor"}, {"VALOR_ABERTO", "Aberto"}, {"VALOR_LIQUIDADO", "Liquidado"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = DBGrid1->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    OnShow = [this](TObject* s) { FormShow(s); };
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    // Closed first so that showing the form again reads the titles of the invoice now set.
    Q_VencimentosNotaEntrada->Close();
    Q_VencimentosNotaEntrada->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(pb_Sequencial_Nota_Entrada));
    Q_VencimentosNotaEntrada->Open();
}
