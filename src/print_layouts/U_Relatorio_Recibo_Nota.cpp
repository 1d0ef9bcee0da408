// The inbound-invoice receipt and the single-invoice report.

#include "src/print_layouts/U_Relatorio_Recibo_Nota.h"

#include <functional>

#include "platform/rtl/SysUtils.h"
#include "src/core/C_Global_Form.h"

namespace {

// The query is owned by the report and freed with it. It is left closed here: its parameter has to
// be set before it is opened.
TQuery* Consulta(TComponent* Owner, const std::string& Nome, const std::string& SQL) {
    auto* q = Create<TQuery>(Owner);
    q->SetName(Nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(SQL);
    return q;
}

// Height is fixed at 17, so a caption has one line of room; rows in the bands are spaced 18 apart
// to match.
TReportLabel* Rotulo(TComponent* Owner, TReportBand* Banda, const std::string& Nome, const std::string& Texto, int X,
                     int Y, int W) {
    auto* l = NovoComponente<TReportLabel>(Owner, Banda, Nome);
    l->SetCaption(Texto);
    l->SetBounds(X, Y, W, 17);
    return l;
}

// Places the field 2 below the band's top, which suits a detail line. The field is returned so
// that header rows can move it with SetTop, as the receipt's column header does.
TReportDBText* Campo(TComponent* Owner, TReportBand* Banda, TDataSet* Dados, const std::string& Nome,
                     const std::string& Coluna, int X, int W, TAlignment A = taLeftJustify) {
    auto* t = NovoComponente<TReportDBText>(Owner, Banda, Nome);
    t->SetDataSet(Dados);
    t->SetDataField(Coluna);
    t->SetBounds(X, 2, W, 17);
    t->SetAlignment(A);
    return t;
}

// The entries of a list query's first column, each trimmed and followed by "; ".
std::string Lista(TQuery* Q, const std::function<std::string(TQuery*)>& Entrada) {
    // A query that is not open gives an empty text instead of an error. Two orders 12/2020 and
    // 15/2020 give "12/2020; 15/2020; ", with the separator kept after the last one too.
    std::string r;
    if (!Q->Active()) return r;
    // First rewinds the query, so the list comes out whole again when the header band is printed a
    // second time.
    for (Q->First(); !Q->Eof(); Q->Next()) r += Entrada(Q) + "; ";
    return r;
}

}  // namespace

// Q_Recibo drives the report, one row per received item. The other three queries hold lists of
// varying length, which cannot be bound to a field and are joined into labels when the column
// header prints.
TF_Relatorio_Recibo_Nota::TF_Relatorio_Recibo_Nota(TComponent* AOwner) : TF_Relatorio_Default(AOwner) {
    SetName("F_Relatorio_Recibo_Nota");
    SetOrientation(roLandscape);
    QRLabel1->SetCaption("Recibo Materiais");
    // The tables are joined without outer joins, so an invoice without items gives no row, and
    // then the header fields bound to this query have no value either. The invoice and supplier
    // columns repeat on each item row; items come in order of material name.
    Q_Recibo = Consulta(this, "Q_Recibo",
                        "SELECT Nota_Entrada.Nota_Entrada, Nota_Entrada.Codigo_Fornecedor, Fornecedor.Razao_Social, "
                        "Nota_Entrada.Data_Entrada, Item_Entrada.Codigo_Material, Material.Nome, Item_Entrada.Unidade_Entrada, "
                        "Item_Entrada.Quantidade_Und, Item_Entrada.Quantidade_Conferida "
                        "FROM KODRU_MAT.Item_Entrada, KODRU_MAT.Nota_Entrada, KODRU_MAT.Fornecedor, KODRU_MAT.Material "
                        "WHERE Fornecedor.Codigo_Fornecedor = Nota_Entrada.Codigo_Fornecedor "
                        "AND Item_Entrada.Sequencial_Nota_Entrada = Nota_Entrada.Sequencial_Nota_Entrada "
                        "AND Material.Codigo_Material = Item_Entrada.Codigo_Material "
                        "AND Nota_Entrada.Sequencial_Nota_Entrada = :sequencial_nota ORDER BY Material.Nome");
    // One invoice can deliver several orders, so this is a list, sorted by year and then by
    // number.
    Q_Ordem_Compra = Consulta(this, "Q_Ordem_Compra",
                              "SELECT Ano_Ordem_Compra, Numero_Ordem_Compra FROM KODRU_MAT.Ordem_Compra_Entregue "
                              "WHERE Sequencial_Nota_Entrada = :sequencial_nota ORDER BY Ano_Ordem_Compra, Numero_Ordem_Compra");
    // The approval users of the delivered orders, by the level each order names.
    Q_Autorizante = Consulta(
        this, "Q_Autorizante",
        "SELECT DISTINCT AU.USERNAME USUARIO FROM ALL_USERS AU, ("
        "SELECT UA.CODIGO_USUARIO FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE E, KODRU_MAT.USUARIO_ALCADA_ESPECIAL UA "
        "WHERE E.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota "
        "AND KODRU_MAT.TIPO_ALCADA(E.ANO_ORDEM_COMPRA, E.NUMERO_ORDEM_COMPRA) = 'E' "
        "AND UA.SEQUENCIAL_ALCADA_ESPECIAL = KODRU_MAT.SEQUENCIAL_ALCADA(E.ANO_ORDEM_COMPRA, E.NUMERO_ORDEM_COMPRA) "
        "UNION SELECT UN.CODIGO_USUARIO FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE E, KODRU_MAT.USUARIO_ALCADA UN "
        "WHERE E.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota "
        "AND KODRU_MAT.TIPO_ALCADA(E.ANO_ORDEM_COMPRA, E.NUMERO_ORDEM_COMPRA) = 'N' "
        "AND UN.SEQUENCIAL_ALCADA = KODRU_MAT.SEQUENCIAL_ALCADA(E.ANO_ORDEM_COMPRA, E.NUMERO_ORDEM_COMPRA)) A "
        "WHERE AU.USERNAME = A.CODIGO_USUARIO ORDER BY 1");
    // DISTINCT names a user once, even when he entered several items or orders of this invoice.
    Q_Executor = Consulta(this, "Q_Executor",
                          "SELECT DISTINCT I.Usuario FROM KODRU_MAT.Item_Compra I, KODRU_MAT.Ordem_Compra_Entregue E "
                          "WHERE E.Sequencial_Nota_Entrada = :sequencial_nota AND I.Ano_Ordem_Compra = E.Ano_Ordem_Compra "
                          "AND I.Numero_Ordem_Compra = E.Numero_Ordem_Compra ORDER BY I.Usuario");
    // The detail band repeats along this dataset; the list queries are walked separately by Lista.
    SetDataSet(Q_Recibo);

    QRBand1 = NovoComponente<TReportBand>(this, this, "QRBand1");
    QRBand1->SetBandType(rbColumnHeader);
    QRBand1->SetHeight(120);
    Rotulo(this, QRBand1, "QRLabel2", "Nota:", 0, 0, 40);
    // The header holds several rows, so the default top set by Campo is replaced by the top of the
    // label beside it: 0, 18, 36 or 54.
    Campo(this, QRBand1, Q_Recibo, "QRDBText1", "NOTA_ENTRADA", 45, 80)->SetTop(0);
    Rotulo(this, QRBand1, "QRLabel3", "Fornecedor:", 0, 18, 70);
    Campo(this, QRBand1, Q_Recibo, "QRDBText2", "CODIGO_FORNECEDOR", 75, 60)->SetTop(18);
    Rotulo(this, QRBand1, "QRLabel7", "-", 137, 18, 8);
    Campo(this, QRBand1, Q_Recibo, "QRDBText3", "RAZAO_SOCIAL", 147, 300)->SetTop(18);
    Rotulo(this, QRBand1, "QRLabel8", "O.C.:", 0, 36, 40);
    // Created empty, like QRLabel20 and QRLabel21; QRBand1BeforePrint writes the three.
    QRLabel9 = Rotulo(this, QRBand1, "QRLabel9", "", 45, 36, 400);
    Rotulo(this, QRBand1, "QRLabel10", "Dt. Entrada:", 0, 54, 70);
    Campo(this, QRBand1, Q_Recibo, "QRDBText4", "DATA_ENTRADA", 75, 100)->SetTop(54);
    Rotulo(this, QRBand1, "QRLabel11", "Autorizante Compra:", 520, 0, 120);
    QRLabel20 = Rotulo(this, QRBand1, "QRLabel20", "", 645, 0, 400);
    Rotulo(this, QRBand1, "QRLabel12", "Executor Compra:", 520, 18, 120);
    QRLabel21 = Rotulo(this, QRBand1, "QRLabel21", "", 645, 18, 400);
    Rotulo(this, QRBand1, "QRLabel13", "Receptor Compra:", 520, 36, 120);
    // No method of this class writes this label after it is created, so the receiver's name has to
    // be set from outside before printing.
    QRLabel22 = Rotulo(this, QRBand1, "QRLabel22", "", 645, 36, 400);
    Rotulo(this, QRBand1, "QRLabel14", "Itens", 0, 78, 60);
    // The column captions stand at the left positions of the fields in QRBand3, except "Qtd.
    // Nota", whose field starts 20 further left and is right-aligned. Move a caption and its field
    // together.
    Rotulo(this, QRBand1, "QRLabel15", "Código", 0, 100, 60);
    Rotulo(this, QRBand1, "QRLabel16", "Material", 70, 100, 300);
    Rotulo(this, QRBand1, "QRLabel17", "Und.", 600, 100, 40);
    Rotulo(this, QRBand1, "QRLabel18", "Qtd. Nota", 700, 100, 80);
    Rotulo(this, QRBand1, "QRLabel19", "Qtd. Conferida", 850, 100, 100);
    QRBand1->BeforePrint = [this](TReportBand* s, bool& p) { QRBand1BeforePrint(s, p); };

    QRBand3 = NovoComponente<TReportBand>(this, this, "QRBand3");
    QRBand3->SetBandType(rbDetail);
    QRBand3->SetHeight(20);
    Campo(this, QRBand3, Q_Recibo, "QRDBText5", "CODIGO_MATERIAL", 0, 60, taRightJustify);
    Campo(this, QRBand3, Q_Recibo, "QRDBText6", "NOME", 70, 500);
    Campo(this, QRBand3, Q_Recibo, "QRDBText7", "UNIDADE_ENTRADA", 600, 40);
    Campo(this, QRBand3, Q_Recibo, "QRDBText8", "QUANTIDADE_UND", 680, 100, taRightJustify);
    Campo(this, QRBand3, Q_Recibo, "QRDBText9", "QUANTIDADE_CONFERIDA", 850, 100, taRightJustify);
    // The display format is set after opening because the field objects come with the open query;
    // reopening sets it again. A quantity of 0 shows as 0.00. FindField lets the query open even
    // if the column is taken out of the SELECT.
    Q_Recibo->AfterOpen = [](TDataSet* d) {
        if (TField* f = d->FindField("QUANTIDADE_CONFERIDA")) f->DisplayFormat = "###,###,##0.00";
    };
}

// Gives the four queries the same key, so the items and the three lists speak of one invoice. Each
// is closed first, because a new parameter value has no effect on a result that is already open.
// The key must be a whole number that fits an int. Call it before printing: QRBand1BeforePrint
// leaves the lists empty for closed queries.
void TF_Relatorio_Recibo_Nota::AbreNota(double SequencialNota) {
    for (TQuery* q : {Q_Recibo, Q_Ordem_Compra, Q_Autorizante, Q_Executor}) {
        q->Close();
        q->ParamByName("sequencial_nota")->SetAsInteger(static_cast<int>(SequencialNota));
        q->Open();
    }
}

// Runs before the column header is drawn and builds the three texts from the open queries. An
// order is written number first, then year, although the query sorts by year first. The print flag
// is left as it came, so the band prints even when the lists are empty.
void TF_Relatorio_Recibo_Nota::QRBand1BeforePrint(TReportBand*, bool&) {
    QRLabel9->SetCaption(Lista(Q_Ordem_Compra, [](TQuery* q) {
        return q->FieldByName("Numero_Ordem_Compra")->AsString() + "/" + q->FieldByName("Ano_Ordem_Compra")->AsString();
    }));
    QRLabel20->SetCaption(Lista(Q_Autorizante, [](TQuery* q) { return Trim(q->FieldByName("USUARIO")->AsString()); }));
    QRLabel21->SetCaption(Lista(Q_Executor, [](TQuery* q) { return Trim(q->FieldByName("Usuario")->AsString()); }));
}

// The items query drives the detail lines, while the header box is made of plain labels that
// F_Relatorio_DefaultBeforePrint fills from Q_Nota. The header therefore does not depend on the
// invoice having any items.
TF_Relatorio_Nota_Entrada_Unica::TF_Relatorio_Nota_Entrada_Unica(TComponent* AOwner) : TF_Relatorio_Default(AOwner) {
    SetName("F_Relatorio_Nota_Entrada_Unica");
    SetOrientation(roPortrait);
    SetReportTitle("Nota de Entrada");
    QRLabel1->SetCaption("Nota de Entrada");
    // This report prints without the company's logo.
    QRImage1->SetEnabled(false);
    // Selects by the invoice's key, so the header labels read their figures from one record.
    Q_Nota = Consulta(this, "Q_Nota",
                      "SELECT N.NOTA_ENTRADA, N.CODIGO_EMPRESA, N.DATA_ENTRADA, N.DATA_EMISSAO, N.TOTAL_PRODUTOS, "
                      "N.VALOR_TOTAL FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada");
    // The average cost is worked out by the database as of the moment of printing (SYSDATE) and
    // for the invoice's own company, not for the destination, so a later reprint can show other
    // costs. Items without a material or warehouse code above zero are left out. Lines keep the
    // order of the item key.
    Q_Item_Entrada = Consulta(
        this, "Q_Item_Entrada",
        "SELECT /*PRG #1922*/ I.CODIGO_MATERIAL, MATERIAL.NOME NOME_MATERIAL, I.CODIGO_ALMOXARIFADO, I.QUANTIDADE_UND, "
        "I.UNIDADE_ENTRADA, I.VALOR_TOTAL, KODRU_MAT.CUSTO_MEDIO(MATERIAL.CODIGO_MATERIAL, SYSDATE, N.CODIGO_EMPRESA) "
        "CUSTO_MEDIO FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL, KODRU_MAT.ALMOXARIFADO "
        "WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND MATERIAL.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
        "AND ALMOXARIFADO.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO AND I.CODIGO_ALMOXARIFADO > 0 "
        "AND I.CODIGO_MATERIAL > 0 AND I.SEQUENCIAL_NOTA_ENTRADA > 0 "
        "AND N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ORDER BY I.SEQUENCIAL_ITEM_ENTRADA");
    SetDataSet(Q_Item_Entrada);
    // An invoice without materials still prints its header box; the detail band then suppresses
    // itself in its BeforePrint.
    SetPrintIfEmpty(true);

    // As a title band it prints once, at the start, and the column titles inside it do too.
    Corpo = NovoComponente<TReportBand>(this, this, "Corpo");
    Corpo->SetBandType(rbTitle);
    Corpo->SetHeight(110);
    Rotulo(this, Corpo, "QRLabel2", "Número", 0, 0, 80);
    // The header values start empty and are written just before the report runs.
    NotaEntradaID = Rotulo(this, Corpo, "NotaEntradaID", "", 0, 18, 80);
    Rotulo(this, Corpo, "QRLabel3", "Empresa Origem", 100, 0, 100);
    EmpresaOrigemID = Rotulo(this, Corpo, "EmpresaOrigemID", "", 100, 18, 100);
    EmpresaOrigemID->SetAlignment(taRightJustify);
    Rotulo(this, Corpo, "QRLabel4b", "Empresa Destino", 220, 0, 100);
    EmpresaDestinoID = Rotulo(this, Corpo, "EmpresaDestinoID", "", 220, 18, 100);
    EmpresaDestinoID->SetAlignment(taRightJustify);
    Rotulo(this, Corpo, "QRLabel5b", "Entrada", 340, 0, 80);
    DataEntrada = Rotulo(this, Corpo, "DataEntrada", "", 340, 18, 80);
    Rotulo(this, Corpo, "QRLabel6b", "Emissão", 440, 0, 80);
    DataEmissao = Rotulo(this, Corpo, "DataEmissao", "", 440, 18, 80);
    Rotulo(this, Corpo, "QRLabel7", "Total dos Itens", 540, 0, 90);
    TotalItens = Rotulo(this, Corpo, "TotalItens", "", 540, 18, 90);
    TotalItens->SetAlignment(taRightJustify);
    Rotulo(this, Corpo, "QRLabel8", "Total da Nota", 640, 0, 90);
    TotalGeral = Rotulo(this, Corpo, "TotalGeral", "", 640, 18, 90);
    TotalGeral->SetAlignment(taRightJustify);
    Rotulo(this, Corpo, "QRLabel9", "M A T E R I A I S", 0, 50, 200);
    // The titles, the positions in xs and the columns in campos below go together by index and
    // hold seven entries each. Index 3, for example, is "Qtde." at 390, showing QUANTIDADE_UND.
    // Adding a column means changing the three arrays and both loop limits.
    const char* titulos[] = {"Item", "Material", "Almox.", "Qtde.", "Unid.", "Total", "C.Médio (R$)"};
    const int xs[] = {0, 60, 330, 390, 470, 520, 610};
    for (int i = 0; i < 7; ++i) Rotulo(this, Corpo, "Titulo" + std::to_string(i), titulos[i], xs[i], 80, 80);

    Materiais = NovoComponente<TReportBand>(this, this, "Materiais");
    Materiais->SetBandType(rbDetail);
    Materiais->SetHeight(18);
    // Without this test the report, which is allowed to print empty, would draw a detail line for
    // no material.
    Materiais->BeforePrint = [this](TReportBand*, bool& p) { p = Q_Item_Entrada->Active() && !Q_Item_Entrada->IsEmpty(); };
    const char* campos[] = {"CODIGO_MATERIAL", "NOME_MATERIAL", "CODIGO_ALMOXARIFADO", "QUANTIDADE_UND",
                            "UNIDADE_ENTRADA", "VALOR_TOTAL", "CUSTO_MEDIO"};
    // Indexes 3, 5 and 6 (quantity, total and average cost) are right-aligned as numbers; index 4,
    // the unit, is text and stays left with the first three.
    for (int i = 0; i < 7; ++i)
        Campo(this, Materiais, Q_Item_Entrada, "Material" + std::to_string(i), campos[i], xs[i], 80,
              i >= 3 && i != 4 ? taRightJustify : taLeftJustify);
    // The formats belong to the field objects and are set each time the query opens.
    Q_Item_Entrada->AfterOpen = [](TDataSet* d) {
        // Codes are padded with zeros: material 42 prints as 00042, and warehouse 7 as 007.
        d->FieldByName("CODIGO_MATERIAL")->DisplayFormat = "00000";
        d->FieldByName("CODIGO_ALMOXARIFADO")->DisplayFormat = "000";
        for (const char* c : {"QUANTIDADE_UND", "VALOR_TOTAL", "CUSTO_MEDIO"}) d->FieldByName(c)->DisplayFormat = "###,##0.00";
    };
}

// Runs when the report starts, for preview and print alike. EmpresaDestino and
// SequencialNotaEntrada must be set before that; with the key left at its default of 0 the items
// query finds nothing, since it asks for keys above zero.
void TF_Relatorio_Nota_Entrada_Unica::F_Relatorio_DefaultBeforePrint(TBandReport*, bool& PrintReport) {
    // Its own step in place of the base's: no logo, and the invoice read by its key.
    Q_Item_Entrada->Close();
    // The key stays a double up to the parameter, with no conversion to int on the way.
    Q_Item_Entrada->ParamByName("sequencial_nota_entrada")->SetAsFloat(SequencialNotaEntrada);
    Q_Item_Entrada->Open();
    Q_Nota->Close();
    Q_Nota->ParamByName("sequencial_nota_entrada")->SetAsFloat(SequencialNotaEntrada);
    Q_Nota->Open();
    // The header values are copied into captions because the report's own dataset is the items
    // query, not Q_Nota.
    NotaEntradaID->SetCaption(Q_Nota->FieldByName("NOTA_ENTRADA")->AsString());
    EmpresaOrigemID->SetCaption(Q_Nota->FieldByName("CODIGO_EMPRESA")->AsString());
    DataEntrada->SetCaption(Q_Nota->FieldByName("DATA_ENTRADA")->AsString());
    DataEmissao->SetCaption(Q_Nota->FieldByName("DATA_EMISSAO")->AsString());
    // The value goes into a plain caption, so the number is formatted here: 1234.5 gets a
    // thousands separator and two decimals.
    TotalItens->SetCaption(FormatFloat("###,##0.00", Q_Nota->FieldByName("TOTAL_PRODUTOS")->AsFloat()));
    TotalGeral->SetCaption(FormatFloat("###,##0.00", Q_Nota->FieldByName("VALOR_TOTAL")->AsFloat()));
    // Printed as it was handed over; the destination is not looked up here and plays no part in
    // either query.
    EmpresaDestinoID->SetCaption(EmpresaDestino);
    PrintReport = true;
}
