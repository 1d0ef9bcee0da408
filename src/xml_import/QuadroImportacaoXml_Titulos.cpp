// The payable side of an import: the titles a CT-e generates when its category is confirmed,
// and at the save the cost lines, trip expenses, purchase-order deliveries and payable titles.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml;
using namespace importacao_xml::sql;

// ------------------------------------------------------------------------------------------
// Titles of a CT-e, generated at the category confirmation

void TQuadroImportacaoXml::geraTitulosAutomaticos() {
    // Any other document type leaves here before the plan query, the buttons and RxMTitulos are
    // touched, so its title rows and the grid's edit state stay as they were.
    if (vTipoDocumentoXML != "CTe") return;
    std::vector<TParcelaPlano> plano;
    std::string razao;
    bool automatico = false;
    {
        // The plan is the document's carrier's: without its supplier code the statement finds no row.
        TConsulta q(vs::xml_import::SQL_VerificaTransportadora,
                    {{"CODIGO_FORNECEDOR", Variant(codFornec)},
                     {"SEQUENCIAL_CATEGORIA_ENTRADA", Variant(StrToFloatDef(Trim(edt_CategoriaEntrada->Text()), 0))}});
        // The first row supplies the company name and the automatic flag, and each row adds one
        // installment. NomeEmitente stands in only when the razao_social column is absent from the
        // result; a Null in it gives "". With no row at all, automatico stays false and the titles
        // come from the document's own installments.
        for (q->First(); !q->Eof(); q->Next()) {
            if (plano.empty()) {
                razao = q->FindField("razao_social") ? Txt(q.q, "razao_social") : NomeEmitente;
                automatico = Num(q.q, "gera_titulo_frete_auto") == 1;
            }
            plano.push_back({static_cast<int>(Num(q.q, "numero")), Num(q.q, "percentual"), static_cast<int>(Num(q.q, "dias_vencimento")),
                             static_cast<int>(Num(q.q, "ultima_parcela"))});
        }
    }
    // Under an automatic plan the user can't change the titles. Disabling the two buttons also
    // shuts the pop-up entries, since Adiciona1Click and Exclui1Click test the same Enabled state;
    // the grid's own insert, edit and delete need the three options below.
    sbInserirTitulo->SetEnabled(!automatico);
    sbExcluirTitulo->SetEnabled(!automatico);
    cxGrid2DBTableView1->OptionsData.Inserting = !automatico;
    cxGrid2DBTableView1->OptionsData.Editing = !automatico;
    cxGrid2DBTableView1->OptionsData.Deleting = !automatico;
    RxMTitulos->Close();
    RxMTitulos->Open();
    // Held as a day number, so a due date is a plain sum: an emission of 10 March with
    // dias_vencimento 30 falls due on 9 April.
    const double emissao = static_cast<double>(StrToDate(DataEmissao));
    int sequencial = 0;
    // Adds one posted row. Sequencial counts 0, 1, 2 over the titles made by this call, replacing
    // the 0 that OnNewRecord puts there. A Null value leaves Valor unset. RazaoSocial is written
    // after Fornecedor, whose OnChange may run in between, so the plan's name is the one that
    // stays.
    auto novo = [&](const Variant& valor, double vencimento, bool aprovado) {
        RxMTitulos->Append();
        if (!valor.IsNull()) RxMTitulos->FieldByName("Valor")->SetValue(valor);
        // At most the first seven characters of the number; a shorter one goes in whole.
        // GravaTitulos doesn't read this field: it numbers the payable titles from the full
        // NumeroNota.
        RxMTitulos->FieldByName("NumeroDuplicata")->SetValue(Variant(NumeroNota.substr(0, 7)));
        RxMTitulos->FieldByName("DataVencimento")->SetValue(Variant(TDateTime(vencimento)));
        RxMTitulos->FieldByName("Fornecedor")->SetValue(Variant(codFornec));
        RxMTitulos->FieldByName("RazaoSocial")->SetValue(Variant(razao));
        RxMTitulos->FieldByName("Sequencial")->SetValue(Variant(static_cast<double>(sequencial++)));
        RxMTitulos->FieldByName("Aprovado")->SetValue(Variant(aprovado ? 1.0 : 0.0));
        RxMTitulos->Post();
    };
    if (!automatico) {
        // The document's own installments with their due dates and values, as the load gave them.
        ContadorTitulo = 0;
        // With no active XML there is nothing to read installments from, and this call adds no
        // title.
        if (XMLDocument1->Active()) TitulosDaCobrancaCTe(vs::xml_import::Caminho(XMLDocument1->DocumentElement(), "CTe/infCte"), 0);
    } else {
        for (const TTituloPlano& t : TitulosDoPlano(ValorDocumento(ValorTotal), plano))
            novo(Variant(t.valor), emissao + t.dias_vencimento, t.aprovado);
    }
}

// Sums Valor over the rows flagged as advances: rows of 100 (flag 1), 50 (flag 0) and 30 (flag 1)
// give 130. A closed dataset counts as 0.
double TQuadroImportacaoXml::TotalAdiantamentos() {
    double total = 0;
    if (!RxMTitulos->Active()) return total;
    // The bound grid would otherwise follow the cursor through every row. The scan leaves the
    // cursor at the end of the dataset, so a caller that works on a current row must position it
    // again.
    RxMTitulos->DisableControls();
    for (RxMTitulos->First(); !RxMTitulos->Eof(); RxMTitulos->Next())
        if (Num(RxMTitulos, "Adiantamento") == 1) total += Num(RxMTitulos, "Valor");
    RxMTitulos->EnableControls();
    return total;
}

// ------------------------------------------------------------------------------------------
// Cost lines and trip expenses

void TQuadroImportacaoXml::GravaDistribuicaoCusto(double Chave) {
    // The loop walks only what the dataset shows. With a filter left on, the hidden cost lines
    // would not be written.
    RxMDistribuicaoCusto->SetFiltered(false);
    const bool viagem = Num(q_CategoriaEntrada, "UTILIZA_DESPESA_VIAGEM") == 1;
    for (RxMDistribuicaoCusto->First(); !RxMDistribuicaoCusto->Eof(); RxMDistribuicaoCusto->Next()) {
        // Drawn ahead of the INSERT because two rows need it: the cost line as its key, and the
        // trip expense as its link to that line (:LINHA).
        const double id = ProximaSequencia("KODRU_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA");
        const double almox = Num(RxMDistribuicaoCusto, "CodigoAlmoxarifado");
        // A trip counts only when the entry category uses trip expenses and the line names one.
        // Otherwise ID_VIAGEM is written as Null, even if the line carries a value there, and no
        // expense row follows.
        const bool temViagem = viagem && !Nulo(RxMDistribuicaoCusto, "ID_VIAGEM");
        // Fallbacks for the blanks: warehouse 0 becomes ultimoAlmoxarifado_, a blank
        // CODIGO_EMPENHO takes the line's CodigoContaContabil, and a cost object that is blank or
        // 0 is bound as 0, which DECODE stores as NULL. The material has no fallback: StrToFloat
        // raises on a blank ProdutoPara, where Num would give 0.
        Executa("INSERT INTO KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, "
                "SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, ID_BEM, VALOR, ID_VIAGEM) VALUES (:ID, :M, :A, :N, "
                "DECODE(:O, 0, NULL, :O), :E, :B, :V, :VIAGEM)",
                {{"ID", Variant(id)},
                 {"M", Variant(StrToFloat(Txt(RxMDistribuicaoCusto, "ProdutoPara")))},
                 {"A", Variant(almox != 0 ? almox : ultimoAlmoxarifado_)},
                 {"N", Variant(Chave)},
                 {"O", Variant(Nulo(RxMDistribuicaoCusto, "CodigoObjetoCusto") ? 0.0 : Num(RxMDistribuicaoCusto, "CodigoObjetoCusto"))},
                 {"E", Nulo(RxMDistribuicaoCusto, "CODIGO_EMPENHO") ? Variant(Num(RxMDistribuicaoCusto, "CodigoContaContabil"))
                                                                     : Variant(Num(RxMDistribuicaoCusto, "CODIGO_EMPENHO"))},
                 {"B", Nulo(RxMDistribuicaoCusto, "ID_BEM") ? Variant::Null() : Variant(Num(RxMDistribuicaoCusto, "ID_BEM"))},
                 {"V", Variant(Num(RxMDistribuicaoCusto, "Valor"))},
                 {"VIAGEM", temViagem ? Variant(Num(RxMDistribuicaoCusto, "ID_VIAGEM")) : Variant::Null()}});
        if (!temViagem) continue;
        // One list serves both statements below, which name the same ten parameters. A column
        // added to the expense must go into the UPDATE, the INSERT and this list together. The
        // account here comes from CodigoCC, not from the CodigoContaContabil used above.
        TValores despesa{{"VIAGEM", Variant(Num(RxMDistribuicaoCusto, "ID_VIAGEM"))},
                        {"LINHA", Variant(id)},
                        {"ADIANTAMENTO", Variant(Num(RxMDistribuicaoCusto, "VIAGEM_DESCONTAR_ADIANTAMENTO"))},
                        {"VALOR", Variant(Num(RxMDistribuicaoCusto, "Valor"))},
                        {"CONTA", Variant(Num(RxMDistribuicaoCusto, "CodigoCC"))},
                        {"OBJETO", Nulo(RxMDistribuicaoCusto, "CodigoObjetoCusto") ? Variant::Null()
                                                                                    : Variant(Num(RxMDistribuicaoCusto, "CodigoObjetoCusto"))},
                        {"FORNECEDOR", Variant(codigo_fornecedor)},
                        {"BEM", Nulo(RxMDistribuicaoCusto, "ID_BEM") ? Variant::Null() : Variant(Num(RxMDistribuicaoCusto, "ID_BEM"))},
                        {"QTDE", Variant(Num(RxMDistribuicaoCusto, "QUANTIDADE_OS_MANUTENCAO"))},
                        {"COMISSAO", Variant(Num(RxMDistribuicaoCusto, "VIAGEM_DESCONTAR_COMISSAO"))}};
        // The count of changed rows decides: 0 means no expense of origin 'CI' ties this trip to
        // this cost line, so one is inserted. The ORIGEM condition keeps the update off expenses
        // of other origins, even for the same trip and line.
        if (Executa("UPDATE KODRU_FIS.CTE_VIAGEM_DESPESA SET DESCONTA_ADIANTAMENTO = :ADIANTAMENTO, DESPESA_VALOR = :VALOR, "
                    "CODIGO_CONTA_CONTABIL = :CONTA, CODIGO_OBJETO_CUSTO = :OBJETO, CODIGO_FORNECEDOR = :FORNECEDOR, ID_BEM = :BEM, "
                    "QUANTIDADE = :QTDE, DEDUZIR_COMISSAO_MOTORISTA = :COMISSAO, ORIGEM = 'CI' WHERE ID_CTE_VIAGEM = :VIAGEM AND "
                    "ID_OBJETO_CUSTO_ITEM_ENTRADA = :LINHA AND ORIGEM = 'CI'",
                    despesa) == 0)
            Executa("INSERT INTO KODRU_FIS.CTE_VIAGEM_DESPESA (ID_CTE_VIAGEM_DESPESA, ID_CTE_VIAGEM, ID_OBJETO_CUSTO_ITEM_ENTRADA, "
                    "DESCONTA_ADIANTAMENTO, DESPESA_VALOR, CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, CODIGO_FORNECEDOR, ID_BEM, "
                    "QUANTIDADE, DEDUZIR_COMISSAO_MOTORISTA, ORIGEM) VALUES (KODRU_FIS.SQ_CTE_VIAGEM_DESPESA.NEXTVAL, :VIAGEM, :LINHA, "
                    ":ADIANTAMENTO, :VALOR, :CONTA, :OBJETO, :FORNECEDOR, :BEM, :QTDE, :COMISSAO, 'CI')",
                    despesa);
    }
}

// ------------------------------------------------------------------------------------------
// Purchase-order deliveries

void TQuadroImportacaoXml::GravaOrdensCompra(double Chave) {
    if (Trim(Memo_OrdemCompra->Lines()->Text()).empty()) return;
    for (int i = 0; i < Memo_OrdemCompra->Lines()->Count(); ++i) {
        // Each line has to read as year/number, because the query compares it as text with the two
        // columns joined: "2024/153" finds year 2024, number 153. A line that matches no order
        // writes nothing and gives no message, and a line typed twice is handled twice.
        const std::string linha = Trim(Memo_OrdemCompra->Lines()->Strings(i));
        if (linha.empty()) continue;
        TConsulta q("SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM KODRU_MAT.ORDEM_COMPRA WHERE "
                    "ANO_ORDEM_COMPRA || '/' || NUMERO_ORDEM_COMPRA = :ORDEM",
                    {{"ORDEM", Variant(linha)}});
        // The link row goes in first, so AtualizaOrdemCompra runs with it in place. That call is
        // made only when the configuration has no start date or the entry date is before it: with
        // a start of 1 July, an entry on 30 June updates the order and one on 1 July only records
        // the delivery. The SELECT INTO needs exactly one row in config_kodru; none or several
        // raise an error.
        for (q->First(); !q->Eof(); q->Next())
            Executa("DECLARE v_inicio DATE; BEGIN INSERT INTO kodru_mat.ordem_compra_entregue (sequencial_nota_entrada, "
                    "ano_ordem_compra, numero_ordem_compra) VALUES (:p_sequencial_nota_entrada, :p_ano, :p_numero); "
                    "SELECT inicio_baixa_oc_fechamento INTO v_inicio FROM kodru.config_kodru; "
                    "IF v_inicio IS NULL OR :p_data_entrada < v_inicio THEN "
                    "kodru_mat.pkg_nota_entrada.AtualizaOrdemCompra(:p_sequencial_nota_entrada); END IF; END;",
                    {{"p_sequencial_nota_entrada", Variant(Chave)},
                     {"p_ano", q->Fields[0]->Value()},
                     {"p_numero", q->Fields[1]->Value()},
                     {"p_data_entrada", Variant(TDateTime(std::floor(static_cast<double>(edt_Data->Date()))))}});
    }
}

// ------------------------------------------------------------------------------------------
// Payable titles

Variant TQuadroImportacaoXml::EmpresaLocalCobranca() {
    // Looked up by the current user and company, with the user name trimmed on both sides. No row
    // and a Null column give the same answer, Null, and if several rows match, the first one read
    // counts.
    TConsulta q("SELECT CODIGO_EMPRESA_LOCAL FROM KODRU_FIN.PARAMETRO_LOCAL_COBRANCA WHERE TRIM(USUARIO) = :U AND CODIGO_EMPRESA = :E",
                {{"U", Variant(Trim(UsuarioAtual()))}, {"E", Variant(CodigoEmpresa)}});
    return !q->IsEmpty() && !q->Fields[0]->IsNull() ? q->Fields[0]->Value() : Variant::Null();
}

void TQuadroImportacaoXml::GravaTitulos(double Chave) {
    if (!RxMTitulos->Active() || RxMTitulos->IsEmpty()) return;
    // The save's transaction holds the lock: what is read here stays as read until the commit.
    const Variant local = EmpresaLocalTitulos();
    // A copy of what the loop needs from each row. All rows are read before the first write,
    // because the numbering depends on the due dates of the whole set.
    struct TLinha {
        double fornecedor, vencimento, valor, sequencialTitulo;
        bool aprovado, adiantamento;
    };
    std::vector<TLinha> linhas;
    std::vector<double> vencimentos;
    for (RxMTitulos->First(); !RxMTitulos->Eof(); RxMTitulos->Next()) {
        // The field's own value: its display text depends on the locale.
        linhas.push_back({Num(RxMTitulos, "Fornecedor"), Num(RxMTitulos, "DataVencimento"), Num(RxMTitulos, "Valor"),
                          Num(RxMTitulos, "SequencialTitulo"), Num(RxMTitulos, "Aprovado") == 1, Num(RxMTitulos, "Adiantamento") == 1});
        vencimentos.push_back(linhas.back().vencimento);
    }
    // Each row's place by due date, counted from 1; the loop below inverts it, so that ordem[k] is
    // the row to write k-th. Rows due on days 20, 10 and 30 have places 2, 1, 3, and ordem becomes
    // 1, 0, 2. The places must be distinct even for equal dates: a repeated one would leave a slot
    // of ordem at 0 and write the first row again.
    const std::vector<int> posicao = PosicaoPorVencimento(vencimentos);
    std::vector<std::size_t> ordem(linhas.size());
    for (std::size_t i = 0; i < ordem.size(); ++i) ordem[static_cast<std::size_t>(posicao[i] - 1)] = i;

    Variant especie;
    // Asked at the first title that has to be inserted and then kept; an import with advances
    // alone never asks. An empty answer isn't kept, so the next title asks again.
    auto Especie = [&]() -> Variant {
        if (especie.IsNullOrEmpty()) especie = EspecieTitulo();
        return especie;
    };

    // The entry date without its time, stored as the emission date of every title inserted below.
    const double entrada = std::floor(static_cast<double>(edt_Data->Date()));
    // Titles of one supplier ask about it once; the loop writes neither suppliers, entities nor
    // the invoice's cost distribution, so the first answer holds for every title.
    std::vector<double> fornecedoresAtivos;
    // No value means not asked yet, which is different from false: asked, and the invoice has no
    // cost distribution.
    std::optional<bool> temCusto;
    for (std::size_t n = 0; n < ordem.size(); ++n) {
        const TLinha& l = linhas[ordem[n]];
        // Advances pass through this check too, since it comes before their branch. Titles of
        // suppliers 10, 10 and 25 cost two look-ups, not three.
        if (std::find(fornecedoresAtivos.begin(), fornecedoresAtivos.end(), l.fornecedor) == fornecedoresAtivos.end()) {
            const Variant entidade = BuscaValor("kodru_mat.fornecedor", "id_entidade", "codigo_fornecedor", "", Variant(l.fornecedor));
            if (EntidadeAtiva(entidade.AsFloat()) != 1) RecusaFornecedorInativo();
            fornecedoresAtivos.push_back(l.fornecedor);
        }
        // An advance is a title that exists already, so it is only linked to this invoice by its
        // own key; no new key is drawn for it.
        if (l.adiantamento) {
            Executa("UPDATE KODRU_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = :N WHERE SEQUENCIAL_TITULO_PAGAR = :T",
                    {{"N", Variant(Chave)}, {"T", Variant(l.sequencialTitulo)}});
            // Read after the link above. NVL turns an empty sum into 0, and an aggregate without
            // GROUP BY returns one row in any case, so Fields[0] can be read without testing for
            // an empty result.
            TConsulta q("/*PRG #1754*/ SELECT NVL(SUM(V.VALOR_PAGO),0) FROM KODRU_MAT.VENCIMENTOS_NOTA V, KODRU_FIN.TITULO_PAGAR T "
                        "WHERE T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR AND T.SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL "
                        "AND V.SEQUENCIAL_NOTA_ENTRADA = :N",
                        {{"N", Variant(Chave)}});
            const double pago = q->Fields[0]->AsFloat();
            // Refuses when nothing is paid and the invoice total is 0 as well. A paid sum above a
            // zero total falls to the next test instead.
            if (pago == 0 && nValotTotalNF == 0)
                throw Exception(nNF + "Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!");
            // Equality passes: against a total of 1000.00, a paid sum of 1000.00 is accepted and
            // 1000.01 is refused. The exception ends the loop, so the titles after this one are
            // not reached.
            if (pago > nValotTotalNF)
                throw Exception(nNF + "Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao valor total da nota!");
            // The advance title exists already with its own costs and approval: nothing else
            // is run for it (never with another title's key).
            continue;
        }
        const double titulo = ProximaSequencia("KODRU_FIN.SQ_TITULO_PAGAR");
        // :VENC fills both the original and the current due date. CODIGO_INDICE is read from the
        // invoice's row, so that row must exist before this runs or the index is stored as NULL.
        // The suffix of the number is the title's place among all rows, advances included: with an
        // advance in second place, the inserted titles end in -1 and -3.
        Executa("INSERT INTO KODRU_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, "
                "DATA_VENCIMENTO, VALOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, "
                "SEQUENCIAL_NOTA_ENTRADA, CODIGO_INDICE, ORIGEM, NUMERO_TITULO_BANCO, MULTA, MORA_DIARIA, DESCONTO, VALOR_PAGO, "
                "ABATIMENTO, DESPESAS, DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (:T, :F, :EMISSAO, "
                ":VENC, :VENC, :VALOR, :NUMERO, :ESPECIE, :EMPRESA, :LOCAL, :N, (SELECT CODIGO_INDICE FROM KODRU_MAT.NOTA_ENTRADA WHERE "
                "SEQUENCIAL_NOTA_ENTRADA = :N), 'M', '.', 0, 0, 0, 0, 0, 0, 0, 0, 0, USER, SYSDATE)",
                {{"T", Variant(titulo)},
                 {"F", Variant(l.fornecedor)},
                 {"EMISSAO", Variant(TDateTime(entrada))},
                 {"VENC", Variant(TDateTime(std::floor(l.vencimento)))},
                 {"VALOR", Variant(l.valor)},
                 {"NUMERO", Variant(NumeroNota + "-" + IntToStr(static_cast<int>(n) + 1))},
                 {"ESPECIE", Especie()},
                 {"EMPRESA", Variant(CodigoEmpresa)},
                 {"LOCAL", local},
                 {"N", Variant(Chave)}});
        // The cost split runs when the invoice has a distribution to split.
        if (!temCusto) {
            // One count per save, made at the first inserted title and reused for the others.
            TConsulta custo("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :N", {{"N", Variant(Chave)}});
            temCusto = custo->Fields[0]->AsFloat() > 0;
        }
        // Neither a split nor an approval: the block would run nothing.
        if (!*temCusto && !l.aprovado) continue;
        // The block carries only the parts this title needs. The split comes before the approval,
        // and both work on the title just inserted.
        std::string bloco = "BEGIN ";
        if (*temCusto)
            bloco += "KODRU_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:N, :T); ";
        // The UPDATE sits between switching the replication mode on and off, and that order has to
        // hold. NVL makes a Null approval state count as not approved; a bare comparison with NULL
        // is never true in Oracle and would skip such a title.
        if (l.aprovado)
            bloco += "KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; UPDATE KODRU_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A' WHERE "
                     "SEQUENCIAL_TITULO_PAGAR = :T AND NVL(SITUACAO_APROVACAO,' ') <> 'A'; KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; ";
        bloco += "NULL; END;";
        TValores v;
        // Values are bound only for the names the text holds: an approval without a split uses :T
        // but has no :N.
        if (bloco.find(":N") != std::string::npos) v.push_back({"N", Variant(Chave)});
        if (bloco.find(":T") != std::string::npos) v.push_back({"T", Variant(titulo)});
        Executa(bloco, v);
    }
}

// ------------------------------------------------------------------------------------------
// Row events of the titles and of the cost distribution

void TQuadroImportacaoXml::Q_Titulo_AdiantamentoAfterOpen(TDataSet* DataSet) {
    // FindField lets the format be set on whichever of these columns the query returned; an absent
    // one is passed over.
    for (const char* c : {"VALOR", "VALOR_ABERTO", "RESSARCIMENTO_ABERTO"})
        if (TField* f = DataSet->FindField(c)) f->DisplayFormat = ",0.00";
}

void TQuadroImportacaoXml::LigaEventosTitulosDistribuicao() {
    Q_Titulo_Adiantamento->AfterOpen = [this](TDataSet* d) { Q_Titulo_AdiantamentoAfterOpen(d); };
    // The pop-up of the titles and of the orders: its entries click the titles' buttons.
    Adiciona1->OnClick = [this](TObject* s) { Adiciona1Click(s); };
    Exclui1->OnClick = [this](TObject* s) { Exclui1Click(s); };
    cxGrid2->SetPopupMenu(PopupMenu2);
    cxGridOC->SetPopupMenu(PopupMenu2);
    TcxGridDBTableView* v = cxGrid2DBTableView1;
    // Creates a column, binds it to its field and returns it, so that the calls below can add an
    // editor, a footer or a read-only option.
    auto coluna = [&](const char* nome, const char* campo, const char* titulo) {
        TcxGridDBColumn* c = v->CreateColumn();
        c->SetName(nome);
        c->SetCaption(titulo);
        c->DataBinding()->SetFieldName(campo);
        return c;
    };
    TcxGridDBColumn* fornecedor = coluna("cxGrid2DBTableView1Fornedeor", "Fornecedor", "Fornecedor");
    // The handler ignores any sender other than this view, so the view is passed instead of the
    // object that raised the click.
    fornecedor->SetPropertiesClass<TcxButtonEditProperties>()->OnButtonClick = [this](TObject*, int) {
        cxGrid2DBTableView1FornedeorPropertiesButtonClick(cxGrid2DBTableView1);
    };
    coluna("cxGrid2DBTableView1RazaoSocial", "RazaoSocial", "Razão Social")->Options.Editing = false;
    coluna("cxGrid2DBTableView1DataVencimento", "DataVencimento", "Data Vencimento");
    TcxGridDBColumn* valor = coluna("cxGrid2DBTableView1Valor", "Valor", "Valor");
    valor->Summary()->SetFooterKind(skSum);
    valor->Summary()->SetFooterFormat("###,###,###,##0.00");
    coluna("cxGrid2DBTableView1AdiantamentoDescricao", "AdiantamentoDescricao", "Observação")->Options.Editing = false;
    // Bound but hidden: the flags and the title key stay out of the user's sight, while
    // GravaTitulos reads the same fields from RxMTitulos.
    for (const char* c : {"Aprovado", "SequencialTitulo", "Adiantamento"})
        coluna((std::string("cxGrid2DBTableView1") + c).c_str(), c, c)->SetVisible(false);
    // A keyboard route to the supplier search, active only while the Fornecedor column is being
    // edited. The test for c covers a key pressed with no column.
    v->OnEditKeyDown = [this](TcxGridTableView* s, TcxGridColumn* c, Word& k, TShiftState) {
        if (k == 114 && c && c->DataBinding()->FieldName() == "Fornecedor") cxGrid2DBTableView1FornedeorPropertiesButtonClick(s);
    };
    sbInserirTitulo->OnClick = [this](TObject* s) { sbInserirTituloClick(s); };
    sbExcluirTitulo->OnClick = [this](TObject* s) { sbExcluirTituloClick(s); };
    BIncluirDistribuicao->OnClick = [this](TObject* s) { BIncluirDistribuicaoClick(s); };
    BExcluirDistribuicao->OnClick = [this](TObject* s) { BExcluirDistribuicaoClick(s); };
    // A new title starts as an ordinary one, not an advance. Advance handling in GravaTitulos and
    // TotalAdiantamentos applies only where this field is 1.
    RxMTitulos->OnNewRecord = [](TDataSet* d) {
        d->FieldByName("Adiantamento")->SetAsFloat(0);
        d->FieldByName("Sequencial")->SetAsFloat(0);
    };
    // The text shown as the observation is derived from the flag each time fields are calculated,
    // so it follows Adiantamento and isn't entered by hand.
    RxMTitulos->OnCalcFields = [](TDataSet* d) {
        d->FieldByName("AdiantamentoDescricao")->SetAsString(Num(d, "Adiantamento") == 1 ? "Adiantamento" : "");
    };
    // Attached to the field object itself, and only if the dataset has that field now.
    if (TField* f = RxMTitulos->FindField("Fornecedor")) f->OnChange = [this](TField* c) { RxMTitulosfornecedorChange(c); };
    RxMDistribuicaoCusto->OnNewRecord = [](TDataSet* d) {
        d->FieldByName("VIAGEM_DESCONTAR_ADIANTAMENTO")->SetAsFloat(0);
        d->FieldByName("VIAGEM_DESCONTAR_COMISSAO")->SetAsFloat(0);
    };
    RxMDistribuicaoCusto->BeforePost = [this](TDataSet* d) { RxMDistribuicaoCustoBeforePost(d); };
}

void TQuadroImportacaoXml::sbInserirTituloClick(TObject*) {
    if (vTipoDocumentoXML != "CTe") return;
    // A manual title is posted at once with placeholders: value 0, duplicate number "0", and the
    // emission date as its due date. The user then completes it in the grid. As in the generated
    // titles, the supplier is set before its name.
    RxMTitulos->Append();
    RxMTitulos->FieldByName("Valor")->SetAsFloat(0);
    RxMTitulos->FieldByName("NumeroDuplicata")->SetAsString("0");
    RxMTitulos->FieldByName("DataVencimento")->SetValue(Variant(StrToDate(DataEmissao)));
    RxMTitulos->FieldByName("Fornecedor")->SetValue(Variant(codFornec));
    RxMTitulos->FieldByName("RazaoSocial")->SetAsString(L_Remetente->Caption());
    RxMTitulos->Post();
}

void TQuadroImportacaoXml::Adiciona1Click(TObject*) {
    // Goes through the button so that the menu obeys the same lock: under an automatic plan the
    // button is disabled and the entry does nothing.
    if (sbInserirTitulo->Enabled()) sbInserirTitulo->Click();
}

void TQuadroImportacaoXml::Exclui1Click(TObject*) {
    if (sbExcluirTitulo->Enabled()) sbExcluirTitulo->Click();
}

void TQuadroImportacaoXml::sbExcluirTituloClick(TObject*) {
    if (vTipoDocumentoXML != "CTe") return;
    // Delete on a closed or empty dataset raises an error, so both states are tested first.
    if (RxMTitulos->Active() && !RxMTitulos->IsEmpty()) RxMTitulos->Delete();
}

void TQuadroImportacaoXml::cxGrid2DBTableView1FornedeorPropertiesButtonClick(TObject* Sender) {
    if (Sender != cxGrid2DBTableView1) return;
    const std::string codigo = MontaPesquisa(6);
    // An empty code, as when the search brings nothing back, leaves the title's supplier
    // unchanged.
    if (codigo.empty() || !RxMTitulos->Active()) return;
    // A field can be assigned only in edit or insert state. A row already being edited or inserted
    // is used as it is; otherwise the current row is opened for editing, which needs at least one
    // row.
    if (RxMTitulos->State() != dsEdit && RxMTitulos->State() != dsInsert) {
        if (RxMTitulos->IsEmpty()) return;
        RxMTitulos->Edit();
    }
    RxMTitulos->FieldByName("Fornecedor")->SetAsString(codigo);
}

void TQuadroImportacaoXml::FornecedorDoTitulo(TField* Sender) {
    // Clearing the supplier isn't refused here, and the company name already on the row stays.
    if (Sender->IsNull() || Trim(Sender->AsString()).empty()) return;
    const Variant codigo(Sender->AsFloat());
    // Fetches the company name through LinhaCatalogo, which is handed the code as text and a
    // function that binds :F. An empty result is taken to mean that the supplier doesn't exist.
    const std::vector<Variant> linha =
        LinhaCatalogo("KODRU_MAT.FORNECEDOR", "SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F",
                      VarToStr(codigo), [&](TQuery& q) { q.ParamByName("F")->SetValue(codigo); });
    if (linha.empty()) throw Exception(PrefixoRecusa() + "Fornecedor não existe!");
    // The name goes to the dataset's current row, which may be only browsing at this point, so it
    // is put in edit state first.
    if (RxMTitulos->State() != dsEdit && RxMTitulos->State() != dsInsert) RxMTitulos->Edit();
    RxMTitulos->FieldByName("RazaoSocial")->SetValue(linha[0]);
}

void TQuadroImportacaoXml::BExcluirDistribuicaoClick(TObject*) {
    if (RxMDistribuicaoCusto->Active() && !RxMDistribuicaoCusto->IsEmpty()) RxMDistribuicaoCusto->Delete();
}

void TQuadroImportacaoXml::RxMDistribuicaoCustoBeforePost(TDataSet* d) {
    // Raising in BeforePost stops the row from being posted. Num reads a blank Valor as 0, so
    // blank and 0 are both refused once an account is given; a line with no account may still be
    // posted without a value.
    if (Num(d, "Valor") == 0 && Num(d, "CodigoContaContabil") > 0) throw Exception("É necessário informar o Valor! ");
}

// ------------------------------------------------------------------------------------------
// Advance titles chosen by the user

void TQuadroImportacaoXml::SelecionaTitulosAdiantamento() {
    auto* d = Create<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3>(this, *this);
    // The shared pointer is set only while the dialog is open. Both ways out, normal and by
    // exception, clear it before Free, so it never points to a destroyed form.
    F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 = d;
    // The dialog gets the invoice total before it is shown; GravaTitulos checks the paid advances
    // against the same nValotTotalNF at the save.
    d->rVALOR_TOTAL = nValotTotalNF;
    try {
        d->ShowModal();
    } catch (...) {
        // The same clean-up as the normal path, after which the error goes on to the caller.
        F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 = nullptr;
        d->Free();
        throw;
    }
    F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 = nullptr;
    d->Free();
}

// The company's default species (KODRU_MAT.PARAMETRO_MATERIAIS), whatever the user's rights.
Variant TQuadroImportacaoXml::EspeciePadraoEmpresa() {
    return BuscaValor("KODRU_MAT.PARAMETRO_MATERIAIS", "SEQUENCIAL_ESPECIE_DEFAULT", "CODIGO_EMPRESA", "", Variant(CodigoEmpresa));
}
