/*
 * Checks and computes fiscal data for invoices, mostly by short queries on the connection
 * "Data_Base". A routine builds its query with NovaConsulta, binds the parameters and then opens
 * it, directly or through PrimeiroValor, which folds "no row" and "empty column" into one Null
 * that the caller turns into its own default. The ICMS calculation is the one long path: it works
 * out the item's share of discount and expenses, settles the rounding remainder, builds the base
 * and last the tax, each step using the results of the one before. Nothing is kept between calls;
 * results travel through return values and reference parameters.
 */
#include "src/core/U_KODRU_Fiscal.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// Returns the query unopened, so the caller can still bind parameters. It has no owner component;
// the smart pointer alone frees it, also when an exception leaves the routine.
QueryPtr NovaConsulta(const std::vector<std::string>& linhas) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    for (const std::string& l : linhas) q->SQL.Add(l);
    return q;
}

// The first column of the first row, or Null.
Variant PrimeiroValor(TQuery& q) {
    // Parameters must be bound before this call, since it opens the query. The query stays open
    // until its owner frees it.
    q.Open();
    if (q.IsEmpty()) return Variant::Null();
    return q.Fields[0]->Value();
}

double Arredonda2(double v) { return ArredondaCasas(v, 2); }

// Works by dropping the non-digits and comparing lengths; an empty text therefore passes, and
// callers must check the length themselves.
bool SoDigitos(const std::string& s) { return SomenteNumeros(s).size() == s.size(); }

// Text that is no number becomes -1 instead of raising, so it shows up as a mismatch against an
// ordinary code or number.
std::int64_t Numero(const std::string& s) { return StrToInt64Def(s, -1); }

// A list of quoted codes and nothing else: 'DE','FE'
bool ListaDeCodigos(const std::string& s) {
    // Reads one quoted code per turn, then expects the end or a comma. 'DE', 'FE' passes; an empty
    // text, DE without quotes, a trailing comma and a doubled quote inside a code all fail.
    // OperacaoSTDief relies on this because it puts the list into the SQL text itself.
    std::size_t i = 0, n = s.size();
    auto blanks = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
    };
    bool any = false;
    for (;;) {
        blanks();
        if (i >= n || s[i] != '\'') return false;
        ++i;
        while (i < n && s[i] != '\'') ++i;
        // The text ended before the closing quote.
        if (i >= n) return false;
        ++i;
        any = true;
        blanks();
        if (i == n) return any;
        if (s[i] != ',') return false;
        ++i;
    }
}

// The same value, whether the database gave it as a number or as a text.
bool MesmoValor(const Variant& a, const Variant& b) {
    // Two empty values count as equal; an empty one never equals a filled one.
    if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return a.IsNullOrEmpty() && b.IsNullOrEmpty();
    double x, y;
    // Compared as numbers when both can be read so, which makes 1 and "01" equal; otherwise the
    // trimmed texts must match exactly, including case.
    if (TryStrToFloat(VarToStr(a), x) && TryStrToFloat(VarToStr(b), y)) return x == y;
    return Trim(VarToStr(a)) == Trim(VarToStr(b));
}

}  // namespace

// ---------------------------------------------------------------- access key

void ValidaChaveAcesso(const std::string& Chave, int UF, const std::string& CNPJ, TDateTime DataEmissao,
                       std::int64_t Modelo, std::int64_t Serie, std::int64_t Numero_, const std::string& CNPJAlternativo,
                       std::string& Mensagem) {
    Mensagem.clear();
    if (Length(Chave) != 44) {
        Mensagem = std::string("Chave de Acesso deve possuir 44 dígitos") + sLineBreak;
        return;
    }
    // A character that is not a digit cannot make a valid key.
    if (!SoDigitos(Chave) || Modulo11(Copy(Chave, 1, 43), 9, false) != Copy(Chave, 44, 1)) {
        Mensagem = std::string("Chave de Acesso Inválida!") + sLineBreak;
        return;
    }
    // The key itself has passed by now, so leaving here with Mensagem empty reports it as valid.
    if (CNPJ.empty()) return;

    // Mismatches are collected rather than returned one at a time, so the user sees them all
    // together; the heading is added at the end only if there is at least one. Positions in the
    // key: 1-2 state, 3-4 year, 5-6 month, 7-20 issuer, 21-22 model, 23-25 series, 26-34 number.
    std::string linhas;
    auto linha = [&](const char* texto) { linhas += std::string(texto) + sLineBreak; };
    if (Numero(Copy(Chave, 1, 2)) != UF) linha("   Estado inválido");
    if (Copy(Chave, 5, 2) != FormatDateTime("mm", DataEmissao)) linha("   Mês Inválido");
    if (Copy(Chave, 3, 2) != FormatDateTime("yy", DataEmissao)) linha("   Ano Inválido");
    // The issuer always fills 14 positions, so an 11-digit CPF such as 12345678901 must be padded
    // to 00012345678901 before comparing. CNPJAlternativo is compared as given and has to arrive
    // with its 14 digits.
    std::string emitente = Copy(Chave, 7, 14);
    std::int64_t serieChave = Numero(Copy(Chave, 23, 3));
    bool produtorRural = serieChave >= 890 && serieChave <= 899;
    // The alternative identifier is a second chance, not a condition for the check.
    if (!produtorRural && emitente != CompletaZeros(CNPJ, 14) && (CNPJAlternativo.empty() || emitente != CNPJAlternativo))
        linha("   CNPJ/CPF inválido");
    if (Numero(Copy(Chave, 21, 2)) != Modelo) linha("   Modelo inválido");
    if (serieChave != Serie) linha("   Série inválida");
    if (Numero(Copy(Chave, 26, 9)) != Numero_) linha("   Número inválido");
    if (!linhas.empty())
        Mensagem = std::string("Divergencia entre Chave de Acesso e Informação Digitada na Nota: ") + sLineBreak + linhas +
                   "Por Favor Corrija a Informação e Tente Novamente!";
}

// ---------------------------------------------------------------- item ICMS

void CalculaImpostosItem(double& Aliquota, double& Reducao, double& BaseCalculo, double DescontosNota,
                         double ValorMercadoria, double TotalProdutosNota, double DespesasNota, double ValorFrete,
                         double ValorIPI, int TipoTributacao, int RateiaDiferenca, double& DescontoNota,
                         double& DespesasAcessorias, double& ValorIcms, int AtualizaBase, int CalculaValor,
                         double SequencialNota, double SequencialItem, int NaoConsideraDesconto, int Cst090Especial,
                         double IcmsDiferido, double DescontoItem, int ModalidadeIcms, double ValorPauta) {
    // The two shares are outputs and start from zero, so what the caller passes in them is
    // discarded. Aliquota, Reducao, BaseCalculo and ValorIcms are also inputs in effect: some
    // branches below leave them as they came.
    DescontoNota = 0;
    DespesasAcessorias = 0;
    // The item's discount is added back, and this V serves both as the weight for the shares and
    // as the starting value of the base.
    double V = ValorMercadoria + DescontoItem;

    // The item's share; an invoice without a total has nothing to share out.
    if (TotalProdutosNota != 0) {
        // An item of 200 in a total of 1000 weighs 20 percent, so an invoice discount of 50 gives
        // it 10.00; expenses are shared the same way.
        if (DescontosNota > 0) DescontoNota = Arredonda2(V * 100 / TotalProdutosNota * DescontosNota / 100);
        if (DespesasNota > 0) DespesasAcessorias = Arredonda2(DespesasNota * (V * 100 / TotalProdutosNota) / 100);
    }

    // Rounded shares need not add up to the invoice's amount. A discount of 10.00 over three equal
    // items gives 3.33 each; the two others stored as 6.66 plus this 3.33 make 9.99, and the
    // missing 0.01 turns this item's share into 3.34 if it is the largest. The current item is
    // excluded from the sum because its stored share may differ from the one just computed.
    if (RateiaDiferenca == 1 && (DescontosNota > 0 || DespesasNota > 0)) {
        QueryPtr q = NovaConsulta({"select nvl(sum(ie.desconto_nota), 0) desconto_nota",
                                   "     , nvl(sum(ie.despesas_acessorias), 0) despesas_acessorias",
                                   "     , count(*) itens",
                                   "  from kodru_mat.item_entrada ie",
                                   " where ie.sequencial_nota_entrada = :sequencial_nota_entrada",
                                   "   and ie.sequencial_item_entrada <> :sequencial_item_entrada"});
        q->ParamByName("sequencial_nota_entrada")->SetAsFloat(SequencialNota);
        q->ParamByName("sequencial_item_entrada")->SetAsFloat(SequencialItem);
        q->Open();
        // The sums return a row even when nothing matches, so the count tells whether other items
        // exist; without any there is nothing to settle against.
        if (!q->IsEmpty() && q->FieldByName("itens")->AsFloat() > 0) {
            // Differences below a cent are the binary noise of the sums, not a remainder.
            double difDesconto = Arredonda2(DescontosNota - (q->FieldByName("desconto_nota")->AsFloat() + DescontoNota));
            double difDespesas =
                Arredonda2(DespesasNota - (q->FieldByName("despesas_acessorias")->AsFloat() + DespesasAcessorias));
            if (difDesconto != 0 || difDespesas != 0) {
                QueryPtr maior = NovaConsulta({"select ie.sequencial_item_entrada",
                                               "  from kodru_mat.item_entrada ie",
                                               " where ie.sequencial_nota_entrada = :sequencial_nota_entrada",
                                               " order by ie.valor_total desc"});
                maior->ParamByName("sequencial_nota_entrada")->SetAsFloat(SequencialNota);
                Variant v = PrimeiroValor(*maior);
                // Only the item that comes first by stored total takes the difference; for any
                // other item the shares stay as computed.
                if (!v.IsNullOrEmpty() && v.AsFloat() == SequencialItem) {
                    DescontoNota = Arredonda2(DescontoNota + difDesconto);
                    DespesasAcessorias = Arredonda2(DespesasAcessorias + difDespesas);
                }
            }
        }
    }

    // Taxable amount before reduction. The fixed ValorPauta replaces V only under modality 1 and
    // when positive; IPI, expenses and freight are added either way. It captures by reference, so
    // it must run after the shares are final.
    auto bruto = [&] {
        double G = (ModalidadeIcms == 1 && ValorPauta > 0 ? ValorPauta : V) + ValorIPI + DespesasAcessorias + ValorFrete;
        if (NaoConsideraDesconto == 0) G -= DescontoNota;
        return G;
    };
    // A gross of 1000 with Reducao 30 loses 300.00 and leaves a base of 700.00.
    auto recalculaBase = [&] {
        double G = bruto();
        double R = Arredonda2(G * Reducao / 100);
        BaseCalculo = Arredonda2(G - R);
    };
    // Takes off the deferred percentage: with IcmsDiferido 40, a tax of 100 becomes 60.
    auto diferimento = [&] { ValorIcms = (1 - IcmsDiferido / 100) * ValorIcms; };

    // Cst090Especial other than 0 and 1 forces the taxed path whatever the taxation type; the
    // value 1 has its own branch, reached only when the type is not 1.
    bool tributado = TipoTributacao == 1 || (Cst090Especial != 0 && Cst090Especial != 1);
    if (!tributado && Cst090Especial == 1) {
        // This branch takes base and rate just as the caller passed them and computes the tax
        // without looking at AtualizaBase or CalculaValor.
        ValorIcms = Arredonda2(BaseCalculo * Aliquota / 100);
        diferimento();
        return;
    }
    if (!tributado) {
        // Reducao must be cleared before the base is recalculated, so that an untaxed item gets
        // its full gross amount as base.
        Aliquota = 0;
        Reducao = 0;
        if (BaseCalculo == 0 || AtualizaBase == 1) recalculaBase();
        if (CalculaValor == 1) ValorIcms = 0;
        return;
    }
    // A base that is already filled is kept unless AtualizaBase is 1, which lets a typed base
    // survive.
    if ((BaseCalculo == 0 || AtualizaBase == 1) && V > 0) recalculaBase();
    // The base may have been refreshed, but ValorIcms keeps the caller's value.
    if (CalculaValor != 1) return;
    if (VarToStr(ValorConfiguracao("codigo_pais_empresa")) != "5860") {
        ValorIcms = Arredonda2(BaseCalculo * Aliquota / 100);
    } else {
        // Paraguay: the tax is inside the price; the national currency has no decimals.
        Variant moeda = BuscaValor("kodru_mat.nota_entrada", "codigo_indice", "sequencial_nota_entrada", "", SequencialNota);
        int casas = MesmoValor(moeda, ValorConfiguracao("moeda_nacional")) ? 0 : 2;
        BaseCalculo = ArredondaCasas(BaseCalculo, casas);
        // Extracts the tax contained in the price: with rate 10 the divisor is 110 / 10 = 11, so
        // 110000 holds 10000 of tax and the base becomes 100000. Rate 0 is handled apart because
        // it would divide by zero.
        ValorIcms = Aliquota == 0 ? 0 : ArredondaCasas(BaseCalculo / ((Aliquota + 100) / Aliquota), casas);
        BaseCalculo = BaseCalculo - ValorIcms;
    }
    diferimento();
}

// ---------------------------------------------------------------- tax situations

void HabilitaCampoDiferimento(const std::string& CST, TDBEdit* Campo, int Diferimento) {
    // With -1 and an empty CST no look-up takes place and the value stays -1, which ends in the
    // disabled state like any value other than 1.
    int diferido = Diferimento;
    if (Diferimento == -1 && !CST.empty()) {
        Variant v = BuscaValor("KODRU_FIS.SITUACAO_TRIBUTARIA", "diferimento", "codigo_situacao_tributaria", "", CST);
        // A CST the table does not know is not deferred.
        diferido = v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
    }
    if (!Campo) return;
    if (diferido == 1) {
        Campo->SetEnabled(true);
        Campo->SetColor(clWhite);
        return;
    }
    Campo->SetEnabled(false);
    if (TField* f = Campo->Field()) {
        TDataSet* ds = f->DataSet();
        // Outside an edit the record cannot take the value (the field shows what is stored).
        if (ds && (ds->State() == dsEdit || ds->State() == dsInsert)) f->SetAsFloat(0);
    }
    Campo->SetColor(clMenu);
}

Variant OperacaoSTDief(const std::string& TiposNatureza, double ValorImposto, double CFOP) {
    // Must come before the query is built. The list stands inside "in (...)", where one bind could
    // carry only a single code; the amount and the CFOP are bound as usual.
    if (!ListaDeCodigos(TiposNatureza))
        throw EDatabaseError("Lista de tipos de natureza inválida: " + TiposNatureza);
    QueryPtr q = NovaConsulta({" SELECT decode(:p_valorImposto, 0, o.operacao_st_dief_sem, o.operacao_st_dief) "
                               "operacao_st_dief FROM kodru_mat.natureza_operacao o WHERE o.tipo_natureza in (" +
                                   TiposNatureza + ")",
                               " AND o.codigo_natureza_operacao = :p_codigo_natureza"});
    // A tax of exactly 0 makes decode pick the column for operations without tax; any other amount
    // picks the regular one.
    q->ParamByName("p_valorImposto")->SetAsFloat(ValorImposto);
    q->ParamByName("p_codigo_natureza")->SetAsFloat(CFOP);
    return PrimeiroValor(*q);
}

bool SituacaoTributariaMonofasica(const std::string& CST) {
    QueryPtr q = NovaConsulta({"select st.tributacao_monofasica ", "  from kodru_fis.situacao_tributaria st ",
                               " where nvl(st.tributacao_monofasica,0) = 1 ",
                               "   and st.codigo_situacao_tributaria   = :codigo_situacao_tributaria"});
    q->ParamByName("codigo_situacao_tributaria")->SetAsString(CST);
    q->Open();
    // Two conditions must hold: the table flags the CST as monophasic, and its last two digits are
    // among the four below. The leading digit is ignored, so 061 and 161 are treated alike, while
    // a bare 61 is too short.
    if (q->IsEmpty() || Length(CST) < 3) return false;
    std::string fim = RightStr(CST, 2);
    return fim == "02" || fim == "15" || fim == "53" || fim == "61";
}

int ProdutoTributacaoMonofasica(const std::string& Tipo, double SequencialProduto) {
    // The decision is made by the database package; a Null answer is read as 0.
    QueryPtr q = NovaConsulta({"select kodru_ven.pkg_produto_origem_combustivel.produto_tributacao_monofasica"
                               "(:sequencial_produto, :tipo) tributacao_monofasica",
                               "  from kodru.dual"});
    q->ParamByName("sequencial_produto")->SetAsFloat(SequencialProduto);
    q->ParamByName("tipo")->SetAsString(Tipo);
    Variant v = PrimeiroValor(*q);
    return v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
}

std::string UnidadeTributavel(double SequencialProduto) {
    QueryPtr q = NovaConsulta({"select cf.unidade_tributavel", "  from kodru_ven.produto p",
                               "     , kodru_fis.classificacao_fiscal cf",
                               " where cf.id_classificacao_fiscal = p.id_classificacao_fiscal",
                               "   and p.sequencial_produto = :sequencial_produto"});
    q->ParamByName("sequencial_produto")->SetAsFloat(SequencialProduto);
    // A product without a row, or without a fiscal classification, yields an empty text.
    return VarToStr(PrimeiroValor(*q));
}

void DadosCombustivelMonofasico(double& AdRemIcms, double& IndiceMistura, TDateTime DataEntrada, double CodigoMaterial) {
    // Cleared first, so a material without a matching fuel row returns zeros and not the caller's
    // old figures. The product must share the material's unit of measure. An empty validity bound
    // is replaced by the entry date itself and so never excludes the row; both bounds are
    // inclusive and compared by day.
    AdRemIcms = 0;
    IndiceMistura = 0;
    // Both figures are the fuel's, as valid at the entry date.
    QueryPtr q = NovaConsulta({"select c.adrem_icms, c.indice_mistura",
                               "  from kodru_mat.material m",
                               "     , kodru_ven.produto p",
                               "     , kodru_fis.combustiveis_trib_monofasic c",
                               " where m.codigo_material = :codigo_material",
                               "   and p.codigo_material = m.codigo_material",
                               "   and p.unidade_medida = m.unidade_medida",
                               "   and c.codigo_produto_anp = p.codigo_produto_anp",
                               "   and trunc(:data_entrada) >= nvl(trunc(c.data_inicio_vigencia), trunc(:data_entrada))",
                               "   and trunc(:data_entrada) <= nvl(trunc(c.data_fim_vigencia), trunc(:data_entrada))"});
    q->ParamByName("codigo_material")->SetAsFloat(CodigoMaterial);
    q->ParamByName("data_entrada")->SetAsDateTime(DataEntrada);
    q->Open();
    if (q->IsEmpty()) return;
    AdRemIcms = q->FieldByName("adrem_icms")->AsFloat();
    IndiceMistura = q->FieldByName("indice_mistura")->AsFloat();
}

// ---------------------------------------------------------------- boletos, payables, CT-e, integrations

bool BoletoHomologado(const std::string& Conta, bool MostraAviso, double SequencialContaCorrente,
                      double IdEspecieCobranca) {
    QueryPtr q = NovaConsulta({"select hb.versao_patch", ",  nvl(hb.homologado,0)homologado", ",  hb.chave_boleto",
                               "  from kodru_fin.homologacao_boleto hb",
                               " where hb.id_especie_cobranca       = :id_especie_cobranca",
                               "   and hb.sequencial_conta_corrente = :sequencial_conta_corrente"});
    q->ParamByName("id_especie_cobranca")->SetAsFloat(IdEspecieCobranca);
    q->ParamByName("sequencial_conta_corrente")->SetAsFloat(SequencialContaCorrente);
    q->Open();
    if (!q->IsEmpty()) return true;
    // The species number is shown with five digits, 12 as 00012. Without MostraAviso the caller
    // learns the outcome from the return value alone.
    if (MostraAviso)
        Application->MessageBox("ATENÇÃO: Não está homologada a impressão de boleto para a conta " + Conta +
                                    ", espécie de cobrança " + FormatFloat("00000", IdEspecieCobranca) +
                                    " e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!",
                                ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
    return false;
}

int LiberaVencimentoPagar(double CodigoEmpresa, double CodigoFornecedor, const std::string& NumeroTitulo,
                          const std::string& UsuarioLiberado, TDateTime DataVencimento) {
    // The package function decides; a Null result is returned as 0.
    QueryPtr q = NovaConsulta({"select kodru_fin.pkg_titulo_pagar.LiberacaoVencimentoPagar(:codigo_empresa,",
                               "       :codigo_fornecedor, :numero_titulo, :usuario_liberado, :data_vencimento) liberacao",
                               "  from kodru.dual"});
    q->ParamByName("codigo_empresa")->SetAsFloat(CodigoEmpresa);
    q->ParamByName("codigo_fornecedor")->SetAsFloat(CodigoFornecedor);
    q->ParamByName("numero_titulo")->SetAsString(NumeroTitulo);
    q->ParamByName("usuario_liberado")->SetAsString(UsuarioLiberado);
    q->ParamByName("data_vencimento")->SetAsDateTime(DataVencimento);
    Variant v = PrimeiroValor(*q);
    return v.IsNullOrEmpty() ? 0 : static_cast<int>(v.AsInteger());
}

void VerificaPermissaoCTe() {
    // The row is found by the user of the database session. An empty flag counts as permitted
    // through nvl, but a user with no row at all gives Null and is refused.
    QueryPtr q = NovaConsulta({"Select nvl(cte_permitir_faturar,1) cte_permitir_faturar", "  from kodru_rh.funcionario",
                               " where username = TRIM(User) "});
    Variant v = PrimeiroValor(*q);
    if (v.IsNullOrEmpty() || v.AsFloat() == 0) {
        MessageDlg("O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de Funcionário aba \"Permissões\" "
                   "sub-aba \"CTe\". Por Favor Verifique!",
                   mtWarning, {mbOK});
        // Raises the silent abort exception, so the caller's remaining statements are skipped
        // without a second message.
        Abort();
    }
}

bool RecursoIntegracaoHabilitado(const std::string& NomeApi, const std::string& NomeRecurso) {
    // The resource name must match in full, the API name only in part, both ignoring case: "nfe"
    // finds an API called "Portal NFe". An API without a URL counts as not enabled.
    QueryPtr q = NovaConsulta({"select 1", " from kodru_mat.integracao_api     ia", " ,    kodru_mat.integracao_recurso ir",
                               "where upper(ir.nome_recurso) = upper(:NomeRecurso)",
                               "  and ir.id_integracao_api   = ia.id_integracao_api",
                               "  and upper(ia.nome)         like ('%'||upper(:nomeApi)||'%')",
                               "  and ia.url                 is not null"});
    q->ParamByName("NomeRecurso")->SetAsString(NomeRecurso);
    q->ParamByName("nomeApi")->SetAsString(NomeApi);
    q->Open();
    return !q->IsEmpty();
}
