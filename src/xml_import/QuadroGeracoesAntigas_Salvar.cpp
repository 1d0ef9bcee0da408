// What generations 1 and 2 share of their saves: the refusal boxes, the title and entity checks,
// the header's service value, the grouping of grid rows into items and the item rows with the
// credits decided from the "Para" situations, the quantity in the item's unit.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/CaixaAposTransacao.h"
#include "src/xml_import/MensagensImportacao.h"
#include "src/xml_import/QuadroGeracoesAntigas.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using vs::xml_import::CodigoSituacao;
using namespace importacao_xml;
using namespace importacao_xml::sql;

// ------------------------------------------------------------------------------------------
// Refusals and checks

void TQuadroGeracoesAntigas::RecusaGravacao(const std::string& Texto, const std::string& Titulo, int Icone) {
    // Puts PrefixoRecusa before the text and hands it on. Like RecusaGravacaoTexto it never
    // returns, so code after a call needs no else.
    RecusaGravacaoTexto(PrefixoRecusa() + Texto, Titulo, Icone);
}

void TQuadroGeracoesAntigas::RecusaGravacaoTexto(const std::string& texto, const std::string& Titulo, int Icone) {
    if (vImportacaoMultiCTe) throw Exception(texto);
    // The save's checks run inside its transaction: the box waits for the rollback.
    throw ECaixaAposTransacao(texto, Titulo, MB_OK | Icone);
}

void TQuadroGeracoesAntigas::ChecaTitulosComum() {
    // An invoice without titles passes; the sum is compared only when there is at least one.
    if (!RxMTitulos->Active() || RxMTitulos->IsEmpty()) return;
    double soma = 0;
    // Three titles of 33,33 add up to 99,99 and are refused against a total of 100,00; with 33,34
    // in the last one they pass. The loop leaves the titles' cursor at the end.
    for (RxMTitulos->First(); !RxMTitulos->Eof(); RxMTitulos->Next()) soma += ValorDocumento(Txt(RxMTitulos, "Valor"));
    // Compared to the cent (whole units would pass titles short of the total by up to 0.50).
    if (!MesmosCentavos(soma, ValorDocumento(ValorTotal)))
        RecusaGravacao(MensagemTitulosNaoConferem(soma, ValorDocumento(ValorTotal)), "Informação", MB_ICONINFORMATION);
}

// Returns the client's code for a return and an empty string for any other entry. The supplier
// goes out through codFornec and codigo_fornecedor, which a return leaves as they were. The
// category must be open in q_CategoriaEntrada, because its DEVOLUCAO decides the branch.
std::string TQuadroGeracoesAntigas::BuscaEntidadeComum() {
    std::string cliente;
    if (Num(q_CategoriaEntrada, "DEVOLUCAO") == 1) {
        TConsulta q("SELECT CODIGO_CLIENTE FROM KODRU_FIN.CLIENTE WHERE ID_ENTIDADE = :ID_ENTIDADE", {{"ID_ENTIDADE", Variant(IdEntidade)}});
        if (q->IsEmpty())
            RecusaGravacao("Atenção! Para notas de devolução a entidade cadastrada deve ser um Cliente.", "Informação",
                           MB_ICONINFORMATION);
        cliente = q->Fields[0]->AsString();
    } else {
        TConsulta q("SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE ID_ENTIDADE = :ID_ENTIDADE",
                    {{"ID_ENTIDADE", Variant(IdEntidade)}});
        if (q->IsEmpty()) {
            // Cleared before the refusal raises, so codFornec does not keep the supplier of an
            // earlier check.
            codFornec = 0;
            RecusaGravacao("Atenção! Para notas de entrada a entidade cadastrada deve ser um Fornecedor.", "Informação",
                           MB_ICONINFORMATION);
        }
        codFornec = q->Fields[0]->AsFloat();
        codigo_fornecedor = codFornec;
    }
    // Applies to clients and suppliers alike, after the lookup. Only 1 counts as active.
    if (EntidadeAtiva(IdEntidade) != 1) {
        const std::string texto = "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
        if (vImportacaoMultiCTe) throw Exception(texto);
        Application->MessageBox(texto, "Erro", MB_OK | MB_ICONERROR);
        Abort();
    }
    // Reorders the grid's own rows, so a caller must not rely on a row position taken before this
    // call.
    RxMemoryData->SortOnFields("ProdutoPara");
    return cliente;
}

Variant TQuadroGeracoesAntigas::EmpresaLocalTitulos() {
    // Three sources in order: the billing company, then the one in the finance parameters, then
    // the invoice's own. A parameter row whose column is null counts as no answer, so the result
    // is never null or empty.
    Variant local = EmpresaLocalCobranca();
    if (local.IsNullOrEmpty()) {
        TConsulta q("SELECT CODIGO_EMPRESA_LOCAL_TIT_PAGAR FROM KODRU_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :E",
                    {{"E", Variant(CodigoEmpresa)}});
        if (!q->IsEmpty()) local = q->Fields[0]->Value();
    }
    return local.IsNullOrEmpty() ? Variant(CodigoEmpresa) : local;
}

void TQuadroGeracoesAntigas::RecusaFornecedorInativo() {
    // Takes the variant without PrefixoRecusa, so the text is shown exactly as written here.
    RecusaGravacaoTexto("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", "Erro",
                        MB_ICONERROR);
}

// ------------------------------------------------------------------------------------------
// Header

double TQuadroGeracoesAntigas::GravaCabecalhoComum(const std::string& Cliente, const TValores& Proprias) {
    // The key is drawn before the insert and returned, because the item rows written by
    // GravaItensComum need it as their SEQUENCIAL_NOTA_ENTRADA.
    const double chave = ProximaSequencia("KODRU_MAT.SQ_NOTA_ENTRADA");
    InsereCabecalho(chave, Cliente, Proprias);
    return chave;
}

// Sets both results in either case, one of them to 0, so the caller need not initialise them. The
// service value comes with a decimal point and StrToFloat is given a comma: "1234.56" is read as
// "1234,56".
void TQuadroGeracoesAntigas::ValoresServicoEProdutosComum(double& Servico, double& Produtos) {
    if (vTipoDocumentoXML == "CTe") {
        // Read without the empty-as-0 rule: a CT-e without its service value is not saved.
        Servico = StrToFloat(SubstituiTexto(Trim(valorServico), ".", ","));
        Produtos = 0;
    } else {
        Servico = 0;
        Produtos = ValorDocumento(TotalProdutos);
    }
}

// ------------------------------------------------------------------------------------------
// Quantities and units

double TQuadroGeracoesAntigas::retornaQtd(const std::string& Unidade, double QuantidadeConvertida, double Quantidade, double Material) {
    // Any value but 0 in calcula_qtd means that the converted quantity is used as it stands,
    // without asking the database.
    if (calcula_qtd != 0) return QuantidadeConvertida;
    TConsulta q("SELECT KODRU_MAT.F_FATOR_CONVERSAO_COMPRA(:CODIGO_MATERIAL, :UNIDADE) FATOR_CONVERSAO FROM DUAL",
                {{"CODIGO_MATERIAL", Variant(Material)}, {"UNIDADE", Variant(Unidade)}});
    // The factor multiplies the document's quantity: 5 boxes with a factor of 12 give 60.
    return Num(q.q, "FATOR_CONVERSAO") * Quantidade;
}

// Upper-cased for the search only, so "un" finds "UN", but the item is saved with the unit as the
// caller wrote it. A blank unit is NULL to Oracle, equals no row and is refused.
void TQuadroGeracoesAntigas::validaUnidadeMedidaItem(const std::string& Unidade) {
    TConsulta q("SELECT 1 FROM KODRU_MAT.UNIDADE_MEDIDA WHERE CODIGO_UNIDADE_MEDIDA = :UNIDADE", {{"UNIDADE", Variant(AnsiUpperCase(Unidade))}});
    if (q->IsEmpty()) RecusaGravacao("Unidade de Medida informada não existe! Por Favor verifique!", "Nota Entrada", MB_ICONINFORMATION);
}

// ------------------------------------------------------------------------------------------
// Grouping of the grid rows into invoice items

Variant TQuadroGeracoesAntigas::TLinhaGrade::Valor(const std::string& Campo) const {
    // Names are compared without regard to case, as field names are in a dataset.
    for (auto& [n, v] : campos)
        if (SameText(n, Campo)) return v;
    // An unknown name gives null instead of an error, so a misspelt field reads as 0 through Num
    // and as empty text through Txt.
    return Variant::Null();
}
double TQuadroGeracoesAntigas::TLinhaGrade::Num(const std::string& Campo) const {
    Variant v = Valor(Campo);
    // Null, empty and blank text count as 0, so AsFloat is not called on text that holds no
    // number.
    return v.IsNullOrEmpty() || Trim(v.AsString()).empty() ? 0.0 : v.AsFloat();
}
std::string TQuadroGeracoesAntigas::TLinhaGrade::Txt(const std::string& Campo) const {
    Variant v = Valor(Campo);
    return v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
}

// Turns the grid into the items that GravaItensComum saves: it copies the rows, cuts them into
// runs of equal product and writes one row of RxMemoryDataAux for each run. It must run before the
// items are saved, and again after any change to the grid, since the save reads only
// RxMemoryDataAux.
void TQuadroGeracoesAntigas::AgrupaItensNotaComum() {
    // The grouping below joins neighbours only. Without this order, a product on rows 1 and 3
    // would become two items.
    RxMemoryData->SortOnFields("ProdutoPara;AgruparMaterial");
    std::vector<TLinhaGrade> linhas;
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        TLinhaGrade l;
        // Values are copied with their names so that a whole group can be examined at once,
        // without moving the dataset's cursor.
        for (TField* f : RxMemoryData->Fields) l.campos.emplace_back(f->FieldName, f->Value());
        l.marcada = Marcado(RxMemoryData->FindField("AgruparMaterial"));
        linhas.push_back(std::move(l));
    }
    // Reopened so that the items of an earlier grouping are not saved along with the new ones.
    RxMemoryDataAux->Close();
    RxMemoryDataAux->Open();
    btnVisualizaRegrasImpostos->SetVisible(vImpostoEntradaAutomatico);
    // A run: consecutive rows whose own product is the same number.
    for (std::size_t i = 0; i < linhas.size();) {
        // The codes are compared as numbers, so "0123" and "123" are one product. StrToFloat
        // raises on a blank code, so each row needs its own product before this point.
        const double produto = StrToFloat(linhas[i].Txt("ProdutoPara"));
        std::size_t fim = i;
        while (fim < linhas.size() && StrToFloat(linhas[fim].Txt("ProdutoPara")) == produto) ++fim;
        // fim is one past the run's last row. Products 10, 10, 25 give the ranges 0 to 2 and 2 to
        // 3, hence two items. A row always equals itself, so fim passes i and the outer loop moves
        // on.
        const std::vector<TLinhaGrade> grupo(linhas.begin() + static_cast<std::ptrdiff_t>(i), linhas.begin() + static_cast<std::ptrdiff_t>(fim));
        // Only the first row of the run is given to the quantity check, and before Append, so a
        // refusal raised there leaves no half-filled item in the table.
        ChecaQuantidadeGrupo(grupo.front());
        RxMemoryDataAux->Append();
        PreencheItemAgrupado(grupo);
        RxMemoryDataAux->Post();
        // The last row that qualifies wins. A marked row without a warehouse is skipped: unmarked
        // with 7, then marked with 0, keeps 7. An unmarked row counts even with 0. This follows
        // PreencheItemAgrupado, so while a group is being filled the field still holds the value
        // left by the earlier groups.
        for (const TLinhaGrade& l : grupo)
            if (!l.marcada || l.Num("CodigoAlmoxarifado") > 0) ultimoAlmoxarifado_ = l.Num("CodigoAlmoxarifado");
        i = fim;
    }
}

// ------------------------------------------------------------------------------------------
// Item rows and their taxes

void TQuadroGeracoesAntigas::GravaItensComum(double Chave) {
    // Starts false and turns true as soon as one item takes any credit. It is final only after the
    // loop.
    geraCustoMedio = false;
    const bool cte = vTipoDocumentoXML == "CTe";
    const double totalNota = ValorDocumento(ValorTotal);
    // Kept as 1 or 0 because the LIBERADO columns below store its complement: 0 when taxes come
    // from the automatic rules, 1 otherwise.
    const double automatico = vImpostoEntradaAutomatico ? 1 : 0;
    for (RxMemoryDataAux->First(); !RxMemoryDataAux->Eof(); RxMemoryDataAux->Next()) {
        const double chaveItem = ProximaSequencia("KODRU_MAT.SQ_ITEM_ENTRADA");
        const double material = StrToFloat(Txt(RxMemoryDataAux, "ProdutoPara"));
        const double almox = Num(RxMemoryDataAux, "CodigoAlmoxarifado");
        // Abort raises, so one refused warehouse ends the whole save and not just this item. Items
        // already inserted are undone only by the rollback of the surrounding transaction.
        if (!AlmoxarifadoPermitido(almox, material)) Abort();
        const std::string unidadeMaterial = Txt(RxMemoryDataAux, "UnidadeMaterial"), unidadeDoc = Txt(RxMemoryDataAux, "UnidadeMedida");
        // Both branches end in the material's unit: it is taken when the two differ, and when they
        // are equal it is the same text. A material without a unit therefore gives a blank one,
        // which the next check refuses.
        const std::string unidade = unidadeMaterial != unidadeDoc ? unidadeMaterial : unidadeDoc;
        validaUnidadeMedidaItem(unidade);

        const double valor = Num(RxMemoryDataAux, "ProdutoValor"), desconto = Num(RxMemoryDataAux, "DescontoItem");
        const double despesas = Num(RxMemoryDataAux, "DespesasAcessorias"), frete = Num(RxMemoryDataAux, "ValorFrete");
        const double convertida = Num(RxMemoryDataAux, "QuantidadeConvertida"), qtde = Num(RxMemoryDataAux, "ProdutoQtde");
        const double liquido = R2(valor - desconto);
        // The fill-in base of an item without the document's: four amounts each rounded to the cent.
        const double baseCompleta = R2(valor) - R2(desconto) + R2(despesas) + R2(frete);
        // A base of 0 is read as "not given". With value 100, discount 10, expenses 5 and freight
        // 8, a base of 80 stays 80 and a base of 0 becomes 103. When a CT-e takes its bases from
        // the total, each item gets the full total of the document, not a share.
        auto basePelaRegra = [&](const char* campo) {
            if (cte && BasesDoCTePeloTotal()) return totalNota;
            const double b = Num(RxMemoryDataAux, campo);
            return b == 0 ? baseCompleta : b;
        };

        // IPI: a situation whose type is not 1 gives no credit; type 1, or none found, does.
        const std::string ipi = Txt(RxMemoryDataAux, "IpiPara");
        bool creditaIpi = true;
        {
            TConsulta q("SELECT CODIGO_TIPO_TRIBUTACAO FROM KODRU_FIS.SITUACAO_TRIBUTARIA_IPI WHERE CODIGO_SITUACAO_IPI = :C",
                        {{"C", Variant(CodigoSituacao(ipi))}});
            if (!q->IsEmpty() && q->Fields[0]->AsFloat() != 1) creditaIpi = false;
        }
        const double aliqIpi = Num(RxMemoryDataAux, "AliquotaIPI");
        // Two IPI amounts are carried: valorIpiGravado goes to VALOR_IPI and valorIpi to
        // VALOR_IPI_NFE. Without credit both stay the document's amount, while the NF-e rate and
        // the base stay 0.
        double valorIpi = Num(RxMemoryDataAux, "ValorIPI"), valorIpiGravado = valorIpi, aliqIpiNfe = 0, baseIpi = 0;
        if (creditaIpi) {
            // Taken before the amount may be worked out from the rate below, so that calculation
            // reaches VALOR_IPI_NFE only. With no amount, rate 5 and base 200, that column gets 10
            // and VALOR_IPI keeps what was decided here.
            valorIpiGravado = ValorIPIComCredito(valorIpi);
            aliqIpiNfe = aliqIpi;
            baseIpi = basePelaRegra("BaseCalculoIPI");
        }
        // The document's IPI is the item's; the rate over the base only for an item that has none.
        if (RecalculaValoresPelaAliquota() && aliqIpiNfe > 0 && valorIpi == 0) valorIpi = aliqIpiNfe * baseIpi / 100.0;

        // ICMS and its substitution.
        const std::string icms = Txt(RxMemoryDataAux, "IcmsPara");
        // As with IPI, a situation that is not found leaves the credit on. Once found, only type 1
        // keeps it.
        bool creditaIcms = true;
        double creditaSt = 0;
        {
            TConsulta q("SELECT CODIGO_TIPO_TRIBUTACAO, NVL(SUBSTITUICAO_TRIBUTARIA, 0), CODIGO_TIPO_REDUCAO FROM "
                        "KODRU_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :C",
                        {{"C", Variant(CodigoSituacao(icms))}});
            if (!q->IsEmpty()) {
                creditaIcms = q->Fields[0]->AsFloat() == 1;
                // The substitution's credit works the other way round: it is 0 unless the
                // situation is found with its flag at 1. It does not depend on the ICMS type, so
                // an item may credit the substitution alone.
                creditaSt = q->Fields[1]->AsFloat() == 1 ? 1 : 0;
            }
        }
        // Without credit the rate and the amount are saved as 0, but the base is still worked out
        // and saved.
        const double aliqIcms = creditaIcms ? Num(RxMemoryDataAux, "AliquotaIcms") : 0;
        const double valorIcms = creditaIcms ? Num(RxMemoryDataAux, "ValorIcms") : 0;
        double baseIcms = basePelaRegra("BaseCalculoIcms");

        // PIS/COFINS: credited unless the situation is untaxed or zero-rated.
        const std::string cofins = Txt(RxMemoryDataAux, "CofinsPara");
        bool creditaPis = true;
        {
            TConsulta q("SELECT CODIGO_TIPO_TRIBUTACAO, NVL(TRIBUTADO_ALIQUOTA_ZERO, 0) FROM KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS "
                        "WHERE CODIGO_SITUACAO_PIS_COFINS = :C",
                        {{"C", Variant(cofins)}});
            // Either condition is enough to refuse: a type other than 1, or type 1 at zero rate.
            // The answer covers PIS and COFINS together, since both use the CofinsPara situation.
            if (!q->IsEmpty() && (q->Fields[0]->AsFloat() != 1 || q->Fields[1]->AsFloat() == 1)) creditaPis = false;
        }
        double basePis = Num(RxMemoryDataAux, "BaseCalculoPIS"), baseCofins = Num(RxMemoryDataAux, "BaseCalculoCofins");
        // When a CT-e takes its bases from the total, these two stay as read from the row; in the
        // other cases BasesPisCofins also receives the full base.
        if (!cte || !BasesDoCTePeloTotal()) BasesPisCofins(basePis, baseCofins, baseCompleta);
        double aliqPis = 0, aliqCofins = 0, valorPis = 0, valorCofins = 0;
        // Without credit the rates and amounts stay 0, even if the document brought some.
        if (creditaPis) {
            aliqPis = Num(RxMemoryDataAux, "AliquotaPis");
            aliqCofins = Num(RxMemoryDataAux, "AliquotaCofins");
            valorPis = Num(RxMemoryDataAux, "ValorPIS");
            valorCofins = Num(RxMemoryDataAux, "ValorCofins");
            // Not rounded: the invoice's tax lines add the items up and round once.
            if (RecalculaValoresPelaAliquota() && aliqPis > 0) valorPis = aliqPis * basePis / 100.0;
            // Unlike IPI, a positive rate replaces the document's amount even when there is one.
            // Rate 1,65 over 1000,10 gives 16,50165, kept with all its decimals.
            if (RecalculaValoresPelaAliquota() && aliqCofins > 0) valorCofins = aliqCofins * baseCofins / 100.0;
        }
        const double valorMenosDesconto = valor - desconto;
        // The bases are adjusted only now, after the amounts were worked out from the rates.
        // Moving these lines up would change the PIS, COFINS and IPI amounts, not just the saved
        // bases.
        basePis = BaseRestante(basePis, valorMenosDesconto);
        baseCofins = BaseRestante(baseCofins, valorMenosDesconto);
        baseIcms = BaseRestante(baseIcms, valorMenosDesconto);
        baseIpi = BaseRestante(baseIpi, valorMenosDesconto);
        const double baseSt = BaseRestante(Num(RxMemoryDataAux, "BaseCalculoIcmsST"), valorMenosDesconto);

        // A single credit of any kind is enough, and later items cannot turn it off again.
        if (creditaIpi || creditaIcms || creditaSt == 1 || creditaPis) geraCustoMedio = true;
        const double reducao = Num(RxMemoryDataAux, "ReducaoIcms");
        // A rule's number is saved only when the automatic taxes are on and the row has one. Null
        // keeps "no rule" apart from a rule numbered 0.
        auto idRegra = [&](const char* c) -> Variant {
            return vImpostoEntradaAutomatico && !Nulo(RxMemoryDataAux, c) ? Variant(Num(RxMemoryDataAux, c)) : Variant::Null();
        };
        // The unit value comes from the value before discount, while VALOR_TOTAL is net: value
        // 250, discount 10 and quantity 10 give 25 and 240. A converted quantity of 0 would divide
        // by zero, so the whole value is used instead. QUANTIDADE holds the converted quantity and
        // QUANTIDADE_CONVERSAO the document's own.
        InsereItemEntrada(
            {{"CODIGO_ALMOXARIFADO", Variant(almox)},
             {"CODIGO_MATERIAL", Variant(material)},
             {"SEQUENCIAL_NOTA_ENTRADA", Variant(Chave)},
             {"QUANTIDADE", Variant(convertida)},
             {"VALOR_UNITARIO", Variant(convertida > 0 ? valor / convertida : valor)},
             {"VALOR_TOTAL", Variant(liquido)},
             {"IPI", Variant(aliqIpi)},
             {"ICMS", Variant(aliqIcms)},
             {"CODIGO_UNIDADE_MEDIDA", NuloSeVazio(unidade)},
             {"QUANTIDADE_CONVERSAO", Variant(qtde)},
             {"REDUCAO_ICMS", Variant(reducao)},
             {"CREDITA_IPI", Variant(creditaIpi ? 1.0 : 0.0)},
             {"CREDITA_ICMS", Variant(creditaIcms ? 1.0 : 0.0)},
             {"VALOR_MERCADORIA", Variant(liquido)},
             {"VALOR_IPI", Variant(valorIpiGravado)},
             {"SEQUENCIAL_ITEM_ENTRADA", Variant(chaveItem)},
             {"VALOR_UNITARIO_ITEM", Variant(Num(RxMemoryDataAux, "ProdutoUnitario"))},
             {"VALOR_DESCONTO_ITEM", Variant(desconto)},
             {"UNIDADE_ENTRADA", NuloSeVazio(UnidadeEntradaItem())},
             {"QUANTIDADE_UND", Variant(QuantidadeNaUnidadeItem(unidade, convertida, qtde, material))},
             {"APLICACAO_DIRETA", Variant(Num(RxMemoryDataAux, "AplicacaoDireta"))},
             {"CODIGO_NATUREZA_OPERACAO", Nulo(RxMemoryDataAux, "CfopPara") ? Variant::Null() : Variant(Num(RxMemoryDataAux, "CfopPara"))},
             {"CODIGO_SITUACAO_TRIBUTARIA", NuloSeVazio(icms)},
             {"CREDITA_PIS", Variant(creditaPis ? 1.0 : 0.0)},
             {"CREDITA_COFINS", Variant(creditaPis ? 1.0 : 0.0)},
             {"ALIQUOTA_PIS", Variant(aliqPis)},
             {"ALIQUOTA_COFINS", Variant(aliqCofins)},
             {"SITUACAO_TRIBUTARIA_ICMS", NuloSeVazio(icms)},
             {"BASE_CALCULO_ICMS", Variant(baseIcms)},
             {"ALIQUOTA_ICMS_NFE", Variant(aliqIcms)},
             {"VALOR_ICMS_NFE", Variant(valorIcms)},
             {"BASE_CALCULO_ICMS_ST", Variant(baseSt)},
             {"ALIQUOTA_ICMS_ST", Variant(Num(RxMemoryDataAux, "AliquotaIcmsST"))},
             {"VALOR_ICMS_ST", Variant(Num(RxMemoryDataAux, "ValorIcmsST"))},
             {"SITUACAO_TRIBUTARIA_IPI", NuloSeVazio(ipi)},
             {"BASE_CALCULO_IPI", Variant(baseIpi)},
             {"ALIQUOTA_IPI_NFE", Variant(aliqIpiNfe)},
             {"SITUACAO_TRIBUTARIA_PIS", NuloSeVazio(cofins)},
             {"BASE_CALCULO_PIS", Variant(basePis)},
             {"ALIQUOTA_PERCENTUAL_PIS", Variant(aliqPis)},
             {"VALOR_PIS_NFE", Variant(valorPis)},
             {"SITUACAO_TRIBUTARIA_COFINS", NuloSeVazio(cofins)},
             {"BASE_CALCULO_COFINS", Variant(baseCofins)},
             {"ALIQUOTA_PERCENTUAL_COFINS", Variant(aliqCofins)},
             {"VALOR_COFINS_NFE", Variant(valorCofins)},
             {"CREDITA_ICMS_ST", Variant(creditaSt)},
             {"ALIQUOTA_REDUCAO_ICMS_ST", Variant(reducao)},
             {"VALOR_FRETE", Variant(frete)},
             {"DESPESAS_ACESSORIAS", Variant(despesas)},
             {"VALOR_IPI_NFE", Variant(valorIpi)},
             {"LIBERADO_VALOR_ICMS_NFE", Variant(1.0 - automatico)},
             {"LIBERADO_VALOR_IPI_NFE", Variant(1.0 - automatico)},
             {"LIBERADO_VALOR_PIS_NFE", Variant(1.0 - automatico)},
             {"LIBERADO_VALOR_COFINS_NFE", Variant(1.0 - automatico)},
             {"LIBERADO_VALOR_ISS", Variant(1.0 - automatico)},
             {"ID_PARAMETRO_IMP_ENT_ICMS", idRegra("id_parametro_imp_ent_ICMS")},
             {"ID_PARAMETRO_IMP_ENT_IPI", idRegra("id_parametro_imp_ent_IPI")},
             {"ID_PARAMETRO_IMP_ENT_PISCOFINS", idRegra("id_parametro_imp_ent_PISCOFINS")}},
            {},
            {{"PERCENTUAL_DESCONTO", "0"}, {"PERCENTUAL_ACRESCIMO", "0"}, {"VALOR_DESCONTO", "0"}, {"VALOR_ACRESCIMO", "0"},
             {"PERCENTUAL_DESCONTO_ITEM", "0"}, {"ACRESCIMO_NOTA", "0"}, {"CREDITO_PRESUMIDO_PIS_COFINS", "0"},
             {"BASE_CALCULO_ISS", "0"}, {"ALIQUOTA_ISS", "0"}, {"VALOR_ISS", "0"}, {"TRIBUTACAO_ALTERADA_MANUAL", "0"},
             {"NUMERO_PARCELA_CIAP_BEM", "0"}, {"VALOR_ORIGINAL_CIAP_BEM", "0"}, {"DESTACA_IPI_BASE_CALCULO_ICMS", "0"},
             {"DESPESAS_ADUANEIRAS", "0"}, {"BASE_CALCULO_IMPORTACAO", "0"}, {"VALOR_IMPOSTO_IMPORTACAO", "0"}, {"IOF", "0"},
             {"DESCONTO_NOTA", "0"}});
        // Runs once for each item, after its row has been inserted.
        if (cte) gravaParametrosCte();
    }
    // Called once, after the last item, when geraCustoMedio has its final value and all rows of
    // this key are in place. It is called even if there were no items.
    AposGravarItens(Chave);
}

