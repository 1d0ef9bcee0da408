/*
 * Checks the tax codes of an inbound item against the fiscal tables and sets the edit controls
 * handed in to match the row found. For ICMS, IPI and PIS/COFINS a code without a row is refused
 * before a control is touched; a found row gives a taxation type and flags, which decide whether
 * rate and value must be above zero and which fields are open. The tick box is handled last, as it
 * decides whether the value can be typed. The lookups of rates and flags at the end count a
 * missing row as zero. No state is kept between calls.
 */
#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/U_ValidaImpostoItem.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/LinhaItem.h"

namespace {

using vs::itens::Consulta;
using vs::itens::QueryPtr;

void Erro(const std::string& m) { MessageDlg(m, mtError, {mbOK}); }

// A field can be assigned only while its dataset is being edited or inserted, so Zera and the
// credit description ask here first. A null field, or one without a dataset, answers false and the
// write is skipped.
bool Editando(TField* f) {
    return f && f->DataSet() && (f->DataSet()->State() == dsEdit || f->DataSet()->State() == dsInsert);
}

// Zero or less: not greater than 0 as a variant (empty counts).
bool ZeroOuMenos(TDBEdit* e) {
    // A missing or unbound control counts as not filled, so under Validar it leads to a refusal
    // and not to a pass.
    if (!e || !e->Field()) return true;
    Variant v = e->Field()->Value();
    return v.IsNullOrEmpty() || v.AsFloat() <= 0;
}

// While the dataset is only browsed this does nothing, so showing a stored item does not change
// its amounts.
void Zera(TDBEdit* e) {
    if (e && Editando(e->Field())) e->Field()->SetAsFloat(0);
}

// The box must not be null; the callers test it first. SetChecked runs only on a ticked box, so a
// box already clear causes no write to its field. Callers read Checked() afterwards and find it
// false, which locks the value.
void CaixaDesmarcada(TDBCheckBox* c) {
    c->SetEnabled(false);
    if (c->Checked()) c->SetChecked(false);
}

// A null column reads as 0, so the comparisons of types and flags below need no null test of their
// own.
double Numero(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

}  // namespace

void CampoEditavel(TDBEdit* e) {
    if (!e) return;
    // TColor holds blue, green, red from the high byte down: 0xAE of blue with full green and red
    // gives the light yellow.
    e->SetColor(static_cast<TColor>(0xAEFFFF));
    e->Font()->SetColor(clBlack);
    e->SetReadOnly(false);
}

// Locks by read-only and leaves both the enabled state and the value alone, so an amount already
// calculated stays in the field.
void CampoTravado(TDBEdit* e) {
    if (!e) return;
    e->SetColor(clBtnFace);
    e->Font()->SetColor(clGray);
    e->SetReadOnly(true);
}

// Read-only is not touched here. A value field that went through this and then through
// CampoTravado is enabled but cannot be typed in, and shows the colour of the later call.
void CampoHabilitado(TDBEdit* e) {
    if (!e) return;
    e->SetColor(clWindow);
    e->SetEnabled(true);
}

void CampoDesabilitado(TDBEdit* e) {
    if (!e) return;
    e->SetColor(clMenu);
    e->SetEnabled(false);
    Zera(e);
}

// The result is true on every path and is no verdict. Without a box the edit keeps the state it
// had.
bool HabilitaCampoPorCheck(TDBEdit* Edit, TDBCheckBox* Caixa) {
    if (!Caixa) return true;
    Caixa->Checked() ? CampoEditavel(Edit) : CampoTravado(Edit);
    return true;
}

bool HabilitaCampoPorValores(TDBEdit* Primeiro, TDBEdit* Segundo, TDBEdit* Valor, TDBCheckBox* Caixa) {
    if (!Caixa) return true;
    // With a first value of 100 and a second of 0 the box is cleared and disabled and the value
    // locked; with 100 and 18 the box can be used, and the value opens once it is ticked.
    const bool valores = !ZeroOuMenos(Primeiro) && !ZeroOuMenos(Segundo);
    if (valores) Caixa->SetEnabled(true);
    else CaixaDesmarcada(Caixa);
    (Caixa->Checked() && valores) ? CampoEditavel(Valor) : CampoTravado(Valor);
    return true;
}

// A rate or value refused here lowers the result but does not return, so the controls are still
// set below. Only an unknown code leaves early, with the controls as they were.
bool ValidaSituacaoTributariaICMS(const std::string& Cst, bool Validar, TDBEdit* Aliquota, double TransferenciaIcms,
                                  TDBEdit* Valor, TDBCheckBox* Caixa, const std::string& Categoria,
                                  double RegimeEspecial) {
    bool resultado = true;
    double ressarcimento = 0;
    {
        double categoria = TextoParaValor(Categoria, 0);
        QueryPtr q = Consulta("SELECT /*PRG #1757*/ NVL(ressarcimento_st, 0) FROM kodru_mat.categoria_nota_entrada"
                              " WHERE sequencial_categoria_entrada = :categoria");
        q->ParamByName("categoria")->SetAsFloat(categoria);
        q->Open();
        // A category without a row leaves 0, so the rate and value checks below apply. Any other
        // number waives them.
        if (!q->IsEmpty()) ressarcimento = Numero(q->Fields[0]->Value());
    }
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ codigo_tipo_tributacao, NVL(diferimento, 0) diferimento FROM kodru_fis.situacao_tributaria"
        " WHERE codigo_situacao_tributaria = :cst");
    q->ParamByName("cst")->SetAsString(Cst);
    q->Open();
    if (q->IsEmpty()) {
        Erro("Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!");
        return false;
    }
    const bool tributado = Numero(q->Fields[0]->Value()) == 1;
    const double diferimento = Numero(q->Fields[1]->Value());
    // Rate is tested before value, so one message shows at a time. With rate 18 and an empty value
    // the line is refused while diferimento is 0 and accepted when it is 1; a rate of 0 is refused
    // in both cases.
    if (ressarcimento == 0 && tributado && Validar) {
        if (ZeroOuMenos(Aliquota)) {
            Erro("A alíquota de ICMS deve ser maior que zero. Por favor verifique!");
            resultado = false;
        } else if (ZeroOuMenos(Valor) && diferimento == 0) {
            Erro("O valor de ICMS deve ser maior que zero. Por favor verifique!");
            resultado = false;
        }
    }
    // These two are not opposites: a TransferenciaIcms of 2 with RegimeEspecial 0 makes both
    // false, and the rate then stays enabled.
    const bool especial = TransferenciaIcms == 1 || RegimeEspecial == 1;
    const bool simples = TransferenciaIcms == 0 && RegimeEspecial == 0;
    // For an untaxed code with both settings 0, editing (Validar false) disables and zeroes the
    // rate and zeroes the value, while the check before post leaves them as typed. With either
    // setting 1, the code 090 keeps its rate open.
    if (!tributado && ((!Validar && simples) || (especial && Cst != "090"))) {
        CampoDesabilitado(Aliquota);
        Zera(Valor);
    } else {
        CampoHabilitado(Aliquota);
    }
    if (Caixa) {
        const bool libera = tributado || (especial && Cst == "090");
        if (libera) Caixa->SetEnabled(true);
        else CaixaDesmarcada(Caixa);
        // The value is typed only while its box is ticked, as for IPI and PIS/COFINS.
        (Caixa->Checked() && libera) ? CampoEditavel(Valor) : CampoTravado(Valor);
    }
    return resultado;
}

// Each refusal returns at once, before the controls are set, so a failed check leaves the fields
// open for correction as they were.
bool ValidaSituacaoTributariaIPI(const std::string& Cst, bool Validar, TDBEdit* Aliquota, TDBEdit* Valor,
                                 TDBCheckBox* Caixa) {
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ operacao, codigo_tipo_tributacao, NVL(tributado_aliquota_zero, 0) FROM"
        " kodru_fis.situacao_tributaria_ipi WHERE codigo_situacao_ipi = :cst");
    q->ParamByName("cst")->SetAsString(Cst);
    q->Open();
    if (q->IsEmpty()) {
        Erro("Código Situação Tributária de IPI não cadastrado. Por Favor verifique!");
        return false;
    }
    if (q->Fields[0]->AsString() != "E") {
        Erro("Código Situação Tributária de IPI informado não é de operações de entrada. Por Favor verifique!");
        return false;
    }
    const double tipo = Numero(q->Fields[1]->Value()), zero = Numero(q->Fields[2]->Value());
    // A code of type 1 flagged as taxed at zero rate skips both tests, since its rate and value
    // are expected to be 0.
    if (tipo == 1 && zero == 0 && Validar) {
        if (ZeroOuMenos(Aliquota)) {
            Erro("A alíquota de IPI deve ser maior que zero. Por favor verifique!");
            return false;
        }
        if (ZeroOuMenos(Valor)) {
            Erro("O valor de IPI deve ser maior que zero. Por favor verifique!");
            return false;
        }
    }
    // Validar alone keeps the rate enabled, so the check before post does not zero amounts here.
    // With type 2 and Validar false, rate and value are both cleared.
    if ((tipo == 1 && zero != 1) || Validar) {
        CampoHabilitado(Aliquota);
    } else {
        CampoDesabilitado(Aliquota);
        Zera(Valor);
    }
    if (Caixa) {
        if (tipo == 1) Caixa->SetEnabled(true);
        else CaixaDesmarcada(Caixa);
        (Caixa->Checked() && tipo == 1) ? CampoEditavel(Valor) : CampoTravado(Valor);
    }
    return true;
}

bool ValidaSituacaoTributariaPisCofins(const std::string& Cst, bool Validar, TDBEdit* AliquotaPis, TDBEdit* ValorPis,
                                       TDBEdit* AliquotaCofins, TDBEdit* ValorCofins, TDBCheckBox* CaixaPis,
                                       TDBCheckBox* CaixaCofins) {
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ operacao, codigo_tipo_tributacao, NVL(tributado_aliquota_zero, 0) FROM"
        " kodru_fis.situacao_tributaria_pis_cofins WHERE codigo_situacao_pis_cofins = :cst");
    q->ParamByName("cst")->SetAsString(Cst);
    q->Open();
    if (q->IsEmpty()) {
        Erro("Código Situação Tributária de PIS/Cofins não cadastrado. Por Favor verifique!");
        return false;
    }
    // Starts as a refusal; only the two branches that set the four fields turn it to true.
    bool resultado = false;
    const double tipo = Numero(q->Fields[1]->Value()), zero = Numero(q->Fields[2]->Value());
    const bool calcula = tipo == 1 || tipo == 3;
    // The checks sit in a lambda so that their returns leave only this block: the two boxes below
    // are set after a refusal too.
    [&] {
        if (q->Fields[0]->AsString() != "E") {
            Erro("Código Situação Tributária de PIS/Cofins informado não é de operações de entrada. Por Favor verifique!");
            return;
        }
        if (tipo == 1 && zero == 0 && Validar) {
            if (ZeroOuMenos(AliquotaPis) || ZeroOuMenos(AliquotaCofins)) {
                Erro("A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!");
                return;
            }
            if (ZeroOuMenos(ValorPis) || ZeroOuMenos(ValorCofins)) {
                Erro("O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!");
                return;
            }
        }
        // Tested before calcula, so a type 1 code with the zero-rate flag set ends here with its
        // four fields disabled and zeroed, not in the branch that enables them.
        if (tipo == 2 || zero == 1) {
            for (TDBEdit* e : {AliquotaPis, ValorPis, AliquotaCofins, ValorCofins}) CampoDesabilitado(e);
            resultado = true;
        } else if (calcula) {
            for (TDBEdit* e : {AliquotaPis, ValorPis, AliquotaCofins, ValorCofins}) CampoHabilitado(e);
            resultado = true;
        } else if (Validar) {
            // A situation of no known taxation type is refused aloud, not by a silent cancel.
            Erro("Código Situação Tributária de PIS/Cofins " + Cst +
                 " sem tipo de tributação válido para a entrada. Por Favor verifique!");
        }
    }();
    // Each tax has its own box and value. A tax without a box is skipped, and its value field
    // keeps the state given above.
    for (auto [caixa, valor] : {std::pair{CaixaPis, ValorPis}, std::pair{CaixaCofins, ValorCofins}}) {
        if (!caixa) continue;
        if (calcula) caixa->SetEnabled(true);
        else CaixaDesmarcada(caixa);
        caixa->Checked() ? CampoEditavel(valor) : CampoTravado(valor);
    }
    return resultado;
}

bool ValidaCFOPEntrada(double Cfop) {
    // The CFOP's catalogue row, which the item's tax situation reads of it as well (and the
    // closing's walk keeps for item after item).
    const std::vector<Variant> n =
        CamposNoPasseio("KODRU_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO", Variant(Cfop), {"OPERACAO"});
    if (n.empty()) {
        Erro("É necessário informar um CFOP válido! Por favor verifique!");
        return false;
    }
    if (VarToStr(n[0]) != "E") {
        Erro("O CFOP informado não é de Entrada! Por favor, verifique! ");
        return false;
    }
    return true;
}

namespace {

// Tabela, Ligacao and Coluna become part of the SQL text, so they must stay fixed names as the two
// callers pass them. The CFOP and the code go in as parameters.
bool ValidaCreditoCFOP(TDBText* Descricao, double Cfop, double Codigo, const std::string& Tabela,
                       const std::string& Ligacao, const std::string& Coluna, const std::string& Mensagem) {
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ c.descricao FROM " + Tabela + " c, " + Ligacao +
                          " l WHERE l." + Coluna + " = c.codigo_credito AND l.codigo_natureza_operacao = :cfop"
                          " AND c.codigo_credito = :codigo ORDER BY c.codigo_credito");
    q->ParamByName("cfop")->SetAsFloat(Cfop);
    q->ParamByName("codigo")->SetAsFloat(Codigo);
    q->Open();
    TField* f = Descricao ? Descricao->Field() : nullptr;
    if (!q->IsEmpty()) {
        // The description is refreshed only while the item is edited; the answer does not depend
        // on it.
        if (Editando(f)) f->SetValue(q->Fields[0]->Value());
        return true;
    }
    // Cleared before the message, so the description of the former code does not stand beside a
    // refused one.
    if (Editando(f)) f->SetAsString("");
    Erro(Mensagem + FloatToStr(Cfop) + "! ");
    return false;
}

}  // namespace

bool ValidaTipoCreditoCFOP(TDBText* Descricao, double Cfop, double TipoCredito) {
    return ValidaCreditoCFOP(Descricao, Cfop, TipoCredito, "kodru_fis.tipo_credito_pis_cofins", "kodru_fis.tipo_credito_cfop",
                             "codigo_tipo_credito", "Tipo de Crédito não permitido para o CFOP ");
}

bool ValidaBaseCreditoCFOP(TDBText* Descricao, double Cfop, double BaseCredito) {
    return ValidaCreditoCFOP(Descricao, Cfop, BaseCredito, "kodru_fis.base_credito_pis_cofins",
                             "kodru_fis.base_credito_cfop", "codigo_base_credito",
                             "Base de Crédito não permitido para o CFOP ");
}

bool ValidaPisCofinsPessoaFisica(const std::string& Cst, double Fornecedor) {
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ e.tipo_entidade, NVL(s.permite_pessoa_fisica, 0)"
        "  FROM kodru_mat.fornecedor f, kodru_ven.entidade e, kodru_fis.situacao_tributaria_pis_cofins s"
        " WHERE e.id_entidade = f.id_entidade AND f.codigo_fornecedor = :fornecedor"
        "   AND s.codigo_situacao_pis_cofins = :cst");
    q->ParamByName("fornecedor")->SetAsFloat(Fornecedor);
    q->ParamByName("cst")->SetAsString(Cst);
    q->Open();
    // The joins are inner, so an unknown supplier, entity or situation gives no row and passes. A
    // refusal needs type F together with a permission flag of 0 or empty.
    if (q->IsEmpty() || q->Fields[0]->AsString() != "F" || Numero(q->Fields[1]->Value()) != 0) return true;
    Application->MessageBox("Situação Tributária " + Cst + " de Pis/Cofins não permitida para pessoa física!\r\n"
                            "Verifique o parâmetro \"Permite Lançamento para Pessoa Fisica\" no cadastro de Situação "
                            "Tributária de Pis/Cofins.",
                            "..:: Atenção ::..", MB_OK | MB_ICONWARNING);
    return false;
}

// ---------------------------------------------------------------- PIS/COFINS credit

double BuscaAliquotaObservacaoImposto(double Empresa, double Cfop, int Imposto) {
    // A row without a company matches any company, because NVL puts the asked company in its
    // place.
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ aliquota FROM kodru_mat.observacao_imposto WHERE sequencial_natureza_operacao = :cfop"
        " AND codigo_tipo_imposto = :imposto AND NVL(codigo_empresa, :empresa) = :empresa");
    q->ParamByName("cfop")->SetAsFloat(Cfop);
    q->ParamByName("imposto")->SetAsInteger(Imposto);
    q->ParamByName("empresa")->SetAsFloat(Empresa);
    q->Open();
    return q->IsEmpty() ? 0 : Numero(q->Fields[0]->Value());
}

double BuscaAliquotaPisCofins(double Material, double Empresa, double Cfop, int Imposto) {
    // The rate of the product's classification is taken before the material's own. NVL falls
    // through on null only: a product rate of 0 is used even if the material's classification has
    // a higher one. The left joins keep the row of a material that has no product.
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ NVL(cp.credito_presumido_pis_cofins, cm.credito_presumido_pis_cofins)"
        "  FROM kodru_mat.material m"
        "  LEFT JOIN kodru_ven.produto p ON p.codigo_material = m.codigo_material"
        "  LEFT JOIN kodru_fis.classificacao_fiscal cp ON cp.id_classificacao_fiscal = p.id_classificacao_fiscal"
        "  LEFT JOIN kodru_fis.classificacao_fiscal cm ON cm.id_classificacao_fiscal = m.id_classificacao_fiscal"
        " WHERE m.codigo_material = :material");
    q->ParamByName("material")->SetAsFloat(Material);
    q->Open();
    double presumido = q->IsEmpty() ? 0 : Numero(q->Fields[0]->Value());
    return AliquotaCreditoPisCofins(presumido, BuscaAliquotaObservacaoImposto(Empresa, Cfop, Imposto));
}

int LiminarExcluiICMSBasePis(double Fornecedor) {
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ NVL(liminar_excluir_icms_base_pis, 0) FROM kodru_mat.fornecedor"
                          " WHERE codigo_fornecedor = :fornecedor");
    q->ParamByName("fornecedor")->SetAsFloat(Fornecedor);
    q->Open();
    return q->IsEmpty() ? 0 : static_cast<int>(Numero(q->Fields[0]->Value()));
}

TDeducoesPisCofins DeducoesPisCofinsEmpresa(double Empresa) {
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ NVL(deduz_icms_pis, 0), NVL(deduz_icms_cofins, 0), NVL(deduz_fecp_base_pis, 0),"
        " NVL(deduz_fecp_base_cofins, 0) FROM kodru_fis.empresa WHERE codigo_empresa = :empresa");
    q->ParamByName("empresa")->SetAsFloat(Empresa);
    q->Open();
    if (q->IsEmpty()) return {};
    // The values are placed by position, so the order of the columns in the SELECT and of the
    // members in the structure must change together.
    return {static_cast<int>(Numero(q->Fields[0]->Value())), static_cast<int>(Numero(q->Fields[1]->Value())),
            static_cast<int>(Numero(q->Fields[2]->Value())), static_cast<int>(Numero(q->Fields[3]->Value()))};
}
