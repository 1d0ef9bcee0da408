/*
 * Works out the tax, relief, cost and retention figures of an invoice line from values passed in,
 * with no dataset, screen or kept state. Results come back by return value or in a row struct
 * passed by reference, so call order matters where one function reads what another stored.
 * CarregaMonofasico fills the rates that CalculaMonofasico multiplies, DecideDesoneracao returns
 * an action that AplicaDesoneracao writes to the line, and CustoMedioCadeia walks back from the
 * note UltimoComplemento finds. The rounding helpers treat halves differently, so swapping one for
 * another can move a result by a cent.
 */
#include "src/invoice_items/ImpostosItem.h"

#include <cmath>
#include <set>

#include "platform/rtl/Math.h"
#include "src/core/Rotinas.h"

// ---------------------------------------------------------------- rounding

namespace {

// Whether Valor is already the double of a decimal of at most Casas places and 15 digits: its
// 15-digit form is then that decimal, which the rounding leaves as it is and reads back as Valor,
// so the rounding's text need not be made (most amounts of a line come stored in cents).
bool JaNaCasa(double Valor, int Casas) {
    static constexpr double kPotencias[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Keeps the table index in bounds and sends negative places, infinities and NaN to the
    // caller's full rounding.
    if (Casas < 0 || Casas > 15 || !std::isfinite(Valor)) return false;
    const double fator = kPotencias[Casas];
    // With two places, 12.34 scales to 1234 and divides back to 12.34, so it passes. 12.345
    // becomes a whole number of cents that cannot divide back to it, so it fails.
    const double inteiro = std::nearbyint(Valor * fator);
    // The quotient is the double nearest to the decimal inteiro / 10^Casas.
    return std::fabs(inteiro) < 1e15 && inteiro / fator == Valor;
}

}  // namespace

// SimpleRoundTo takes a power of ten, hence the changed sign: two places go in as -2.
double ArredondaBanco(double Valor, int Casas) { return JaNaCasa(Valor, Casas) ? Valor : SimpleRoundTo(Valor, -Casas); }
double RedondaValores(double Valor, int Casas) { return ArredondaCasas(Valor, Casas); }
double Arredonda2Par(double Valor) { return ArredondaCasas(Valor, 2); }
// FormatFloat("0.00") read back, without the text: half away from zero at the cent on the
// value's 15-digit decimal form, as SimpleRoundTo rounds (a zero is written "0,00", unsigned).
// Every cost and share of a line is rounded here, several times per item.
double R2(double Valor) {
    if (!std::isfinite(Valor)) return StrToFloat(FormatFloat("0.00", Valor));
    // Negative zero also compares equal to 0 and leaves here unsigned; the next test would return
    // it with its sign.
    if (Valor == 0) return 0;
    if (JaNaCasa(Valor, 2)) return Valor;
    return SimpleRoundTo(Valor, -2);
}

// The 0.0001 makes up for binary fractions that fall just short: 0.29 * 100 is 28.999999999999996,
// which Int alone would cut to 28 instead of 29.
double TruncaDuasCasas(double Valor) {
    double inteiro = Int(Valor);
    return inteiro + Int((Valor - inteiro) * 100 + 0.0001) / 100;
}

// ---------------------------------------------------------------- ICMS split

TIcmsDiferido CalculaIcmsDiferido(double Base, double Aliquota, double Percentual) {
    // Base 1000, rate 18 and percentage 40 leave 600 * 18 / 100 = 108 due and 180 - 108 = 72
    // relieved. The second part comes from the unrounded first, so one rounding does not feed the
    // other.
    long double restante = (static_cast<long double>(Base) - static_cast<long double>(Base) * Percentual / 100) * Aliquota / 100;
    long double desonerado = static_cast<long double>(Base) * Aliquota / 100 - restante;
    return {Arredonda2Par(static_cast<double>(restante)), Arredonda2Par(static_cast<double>(desonerado))};
}

// ---------------------------------------------------------------- relief

namespace {

// Gives the rate as a fraction after refusing 100 %, because both gross-ups divide by 1 - r.
double FatorBruto(double AliquotaDesoneracao) {
    double r = AliquotaDesoneracao / 100;
    if (1 - r == 0)
        throw EImpostoItem("Não é possível calcular a desoneração: com a alíquota de desoneração de 100% não há "
                           "valor a desonerar sobre o valor da mercadoria. Por favor verifique!");
    return r;
}

}  // namespace

double DesoneracaoF1(double BaseIcms, double AliquotaDesoneracao) { return BaseIcms * (AliquotaDesoneracao / 100); }

// Treats the goods value as the price already without the tax: 820 at 18 % grosses up to 820 /
// 0.82 = 1000, of which 180 is the relief.
double DesoneracaoF2(double ValorMercadoria, double AliquotaDesoneracao) {
    double r = FatorBruto(AliquotaDesoneracao);
    return ValorMercadoria / (1 - r) * r;
}

// Relieves only the part of the tax the reduction takes away: 820 at 18 % with a 50 % reduction
// gives 0.91 * 820 / 0.82 - 820 = 90. A reduction of 0 gives 0, and one of 100 gives the
// DesoneracaoF2 result.
double DesoneracaoF3(double ValorMercadoria, double AliquotaDesoneracao, double ReducaoIcms) {
    double r = FatorBruto(AliquotaDesoneracao);
    return (1 - r * (1 - ReducaoIcms / 100)) * ValorMercadoria / (1 - r) - ValorMercadoria;
}

// Only decides; the line is not touched here. The tests run from the most specific down and the
// first match wins. An empty result leaves the stored relief alone, while Limpa asks for it to be
// erased, so the two are not interchangeable.
TAcaoDesoneracao DecideDesoneracao(const TEntradaDesoneracao& E) {
    using A = TAcaoDesoneracao;
    const double r = E.aliquota / 100;
    auto f1 = [&] { return A{A::Escreve, DesoneracaoF1(E.baseIcms, E.aliquota), 9, false}; };
    auto f2 = [&] { return A{A::Escreve, DesoneracaoF2(E.valorMercadoria, E.aliquota), 9, true}; };
    auto limpa = [] { return A{A::Limpa}; };
    // Without deferral and with a reduction type, the reduced gross-up applies if there is a rate
    // and a positive reduction. In the other cases only a deferral of exactly 1 with a positive
    // rate gives the plain gross-up. Whatever fails these tests clears the relief.
    auto regraD = [&] {
        if (E.diferimento == 0 && E.tipoReducao > 0) {
            if (r == 0 || E.reducao <= 0) return limpa();
            return A{A::Escreve, DesoneracaoF3(E.valorMercadoria, E.aliquota, E.reducao), 9, true};
        }
        return r > 0 && E.diferimento == 1 ? f2() : limpa();
    };

    const std::string& m = E.metodo;
    const bool comSuframa = !E.suframa.empty();
    if (m == "METODO_M" || m == "METODO_H") {
        // Runs before the benefit test, so these lines get relief even when beneficio is false.
        // Reason 8 needs a public body with no SUFRAMA at all; with both present the reason is 7.
        if ((comSuframa && E.suframaValido) || E.orgaoPublico == 1) {
            int motivo = E.orgaoPublico == 1 && !comSuframa ? 8 : 7;
            return A{A::Escreve, DesoneracaoF1(E.baseIcms, E.aliquota), motivo, false};
        }
    }
    if (!(m == "METODO_M" || m == "METODO_E" || m == "METODO_H" || m == "METODO_O" || m == "METODO_P")) return {};
    if ((m == "METODO_O" || m == "METODO_P") && comSuframa) return {};
    // From here on a missing benefit erases an earlier relief rather than keeping it.
    if (!E.beneficio) return limpa();

    const bool res0 = E.resolucao == 0;
    // This method alone still gives relief without a resolution, then on the ICMS base and not on
    // a grossed-up price.
    if (m == "METODO_M") {
        if (E.tipoTributacao == 1) return res0 ? f1() : regraD();
        return res0 ? f1() : f2();
    }
    // METODO_E, METODO_H, METODO_O, METODO_P: nothing without a resolution.
    if (E.resolucao != 1) return {};
    if (E.tipoTributacao == 2) return f2();
    if (E.tipoTributacao == 1) return regraD();
    // Must precede f2: with a zero rate f2 would write a value of 0, and AplicaDesoneracao would
    // then leave the old reason and adjustment on the line.
    if (r == 0) return m == "METODO_H" ? A{} : limpa();
    return f2();
}

// Reason and adjustment are stored only with a positive value, and the adjustment only when the
// action asks for it. Clearing acts only on a line that holds a positive relief, so reason and
// adjustment stay as they are on a line already at 0.
void AplicaDesoneracao(const TAcaoDesoneracao& A, const std::string& Ajuste, TDesoneracaoLinha& L) {
    if (A.tipo == TAcaoDesoneracao::Escreve) {
        L.valor = A.valor;
        if (L.valor > 0) {
            L.motivo = A.motivo;
            if (A.comAjuste) L.ajuste = Ajuste;
        }
    } else if (A.tipo == TAcaoDesoneracao::Limpa && L.valor > 0) {
        L.valor = 0;
        L.motivo.reset();
        L.ajuste.reset();
    }
}

// ---------------------------------------------------------------- monophasic

bool CstMonofasico(const std::string& Cst) { return Cst == "002" || Cst == "015" || Cst == "053" || Cst == "061"; }

// Each branch loads its own rates and zeroes columns that belong to the other situations, so a
// changed CST does not keep their amounts. REDUCAO_ICMS and ICMS_DIFERIDO change only in the
// branches that load them, and an unlisted Final changes nothing.
void CarregaMonofasico(bool Monofasico, const std::string& Final, const TTaxasMonofasico& T, TMonofasico& L) {
    auto zera = [](std::initializer_list<double*> campos) {
        for (double* c : campos) *c = 0;
    };
    if (!Monofasico) {
        zera({&L.ICMS, &L.QBCMONORETEN, &L.ADREMICMSRETEN, &L.VICMSMONORETEN, &L.QBCMONORET, &L.ADREMICMSRET,
              &L.VICMSMONORET, &L.VICMSMONOOP, &L.VICMSMONODIF, &L.PERCENTUAL_INDICE_MISTURA, &L.PERCENTUAL_DESTINO});
        L.MOTREDADREM = 9;
    } else if (Final == "02") {
        zera({&L.QBCMONORETEN, &L.ADREMICMSRETEN, &L.VICMSMONORETEN, &L.QBCMONORET, &L.ADREMICMSRET, &L.VICMSMONORET,
              &L.VICMSMONOOP, &L.VICMSMONODIF, &L.PERCENTUAL_INDICE_MISTURA, &L.PERCENTUAL_DESTINO});
        L.ICMS = T.adRem;
        L.MOTREDADREM = 9;
    } else if (Final == "15") {
        // The rate is stored already reduced: 1.5 with a 10 % reduction becomes 1.35.
        // CalculaMonofasico therefore must not apply REDUCAO_ICMS again.
        L.ICMS = ArredondaBanco(T.adRem - T.adRem * T.reducao / 100, 4);
        L.ADREMICMSRETEN = ArredondaBanco(T.retencao, 4);
        L.REDUCAO_ICMS = T.reducao;
        L.MOTREDADREM = T.motivo;
        L.PERCENTUAL_INDICE_MISTURA = T.indiceMistura;
        L.PERCENTUAL_DESTINO = T.destino;
        // QBCMONORETEN and VICMSMONORETEN are left out of this list because this situation uses
        // them; CalculaMonofasico fills them unless their boxes are ticked.
        zera({&L.QBCMONORET, &L.ADREMICMSRET, &L.VICMSMONORET, &L.VICMSMONOOP, &L.VICMSMONODIF});
    } else if (Final == "53") {
        L.ICMS = T.adRem;
        L.REDUCAO_ICMS = T.reducao;
        L.ICMS_DIFERIDO = T.diferimento;
        L.MOTREDADREM = 9;
        zera({&L.QBCMONORETEN, &L.ADREMICMSRETEN, &L.VICMSMONORETEN, &L.QBCMONORET, &L.ADREMICMSRET, &L.VICMSMONORET,
              &L.VICMSMONOOP, &L.VICMSMONODIF, &L.PERCENTUAL_INDICE_MISTURA, &L.PERCENTUAL_DESTINO});
    } else if (Final == "61") {
        L.ICMS = 0;
        L.ADREMICMSRET = T.retencaoAnterior;
        L.MOTREDADREM = 9;
        zera({&L.QBCMONORETEN, &L.ADREMICMSRETEN, &L.VICMSMONORETEN, &L.VICMSMONOOP, &L.VICMSMONODIF,
              &L.PERCENTUAL_INDICE_MISTURA, &L.PERCENTUAL_DESTINO});
    }
}

// Expects the rates already loaded in L. A ticked box in Lib keeps the stored figure, and the
// later steps then compute from that kept figure, so quantities have to be settled before the
// values that multiply them.
void CalculaMonofasico(const std::string& Final, double Q, const std::string& CodigoAnp,
                       const TLiberacoesMonofasico& Lib, TMonofasico& L) {
    L.BASE_DIFERENCIAL_ALIQUOTA = 0;
    L.VALOR_ICMS_DESTACADO_NFE = 0;
    if (Final == "02") {
        if (!Lib.baseIcms) L.BASE_CALCULO_ICMS = Q;
        if (!Lib.valorIcms) L.VALOR_ICMS_NFE = ArredondaBanco(L.ICMS * L.BASE_CALCULO_ICMS, 2);
    } else if (Final == "15") {
        double m = L.PERCENTUAL_INDICE_MISTURA / 100;
        // A quantity of 1000 with a 14 % mixture gives a base of 860; the retained quantity below
        // is then 0.14 * (860 / 0.86) = 140. It is derived from the base, not from Q, so a
        // released base carries through to it.
        if (!Lib.baseIcms) L.BASE_CALCULO_ICMS = ArredondaBanco(Q - Q * m, 4);
        if (!Lib.valorIcms) L.VALOR_ICMS_NFE = ArredondaBanco(L.ICMS * L.BASE_CALCULO_ICMS, 2);
        if (!Lib.qBCMonoReten) {
            if (1 - m == 0)
                throw EImpostoItem("Não é possível calcular a quantidade com retenção: o índice de mistura do "
                                   "combustível é de 100%. Por favor verifique!");
            L.QBCMONORETEN = ArredondaBanco(m * (L.BASE_CALCULO_ICMS / (1 - m)), 2);
        }
        if (!Lib.vICMSMonoReten) L.VICMSMONORETEN = ArredondaBanco(L.ADREMICMSRETEN * L.QBCMONORETEN, 2);
        // The destination share is a percentage, whatever its size.
        if (L.PERCENTUAL_DESTINO > 0 && !Lib.vICMSMonoReten &&
            (CodigoAnp == "420102004" || CodigoAnp == "420102005" || CodigoAnp == "420105001"))
            L.VICMSMONORETEN = ArredondaBanco(L.PERCENTUAL_DESTINO / 100 * L.VICMSMONORETEN, 2);
    } else if (Final == "53") {
        if (!Lib.baseIcms) L.BASE_CALCULO_ICMS = Q;
        L.VICMSMONOOP = ArredondaBanco(L.ICMS * L.BASE_CALCULO_ICMS, 2);
        // An operation value of 200 deferred by 25 % gives 50 here and 150 due below. Subtracting
        // the rounded amounts keeps the three columns consistent.
        L.VICMSMONODIF = L.ICMS_DIFERIDO <= 0 ? 0 : ArredondaBanco(L.VICMSMONOOP * L.ICMS_DIFERIDO / 100, 2);
        if (!Lib.valorIcms) L.VALOR_ICMS_NFE = ArredondaBanco(L.VICMSMONOOP - L.VICMSMONODIF, 2);
    } else if (Final == "61") {
        // Base and value are zeroed here even if their boxes are ticked; this situation's figures
        // go to the QBCMONORET and VICMSMONORET columns.
        L.BASE_CALCULO_ICMS = 0;
        L.VALOR_ICMS_NFE = 0;
        if (!Lib.qBCMonoRet) L.QBCMONORET = Q;
        if (!Lib.vICMSMonoRet) L.VICMSMONORET = ArredondaBanco(L.ADREMICMSRET * L.QBCMONORET, 2);
    }
}

// ---------------------------------------------------------------- PIS/COFINS

TBasesPisCofins ExcecaoBasePisCofins(double Mercadoria, double Despesas, double Desconto, double Frete,
                                     const TDeducoesPisCofins& D, double IcmsDestacado, double Fcp) {
    double g = Mercadoria + Despesas - Desconto + Frete;
    TBasesPisCofins b;
    // Each deduction has its own flag, so the two bases can differ: from 970, ICMS of 170 deducted
    // for PIS only leaves 800 for PIS and 970 for COFINS.
    b.pis = g - (D.icmsPis == 1 ? IcmsDestacado : 0) - (D.fcpPis == 1 ? Fcp : 0);
    b.cofins = g - (D.icmsCofins == 1 ? IcmsDestacado : 0) - (D.fcpCofins == 1 ? Fcp : 0);
    if (b.pis < 0) b.pis = 0;
    if (b.cofins < 0) b.cofins = 0;
    return b;
}

// A presumed share of 50 with a rate of 2 gives 0.01; without a share the full rate applies, 0.02.
double AliquotaCreditoPisCofins(double PercentualPresumido, double AliquotaObservacao) {
    double s = PercentualPresumido / 100;
    return s > 0 ? s * AliquotaObservacao / 100 : AliquotaObservacao / 100;
}

// ---------------------------------------------------------------- DIFAL sharing

double DiferencialAliquota(double Aliquota, double AliquotaOrigem) { return std::fabs(Aliquota - AliquotaOrigem); }

TResultadoPartilha CalculaPartilhaDifal(const TEntradaPartilha& E, const TFuncoesDifal& F, TPartilhaDifal& P) {
    // A share of 0 counts as not filled in and gives the destination everything; a negative one
    // fails the test below.
    double partilha = E.partilha == 0 ? 100 : E.partilha;
    double fcp = E.pobreza <= 0 ? 0 : E.pobreza;
    const double dest = E.destino, inter = E.interestadual, red = E.reducao, base = E.base;
    if (!(dest > 0 && inter > 0 && partilha > 0)) {
        P = TPartilhaDifal{};
        return dest <= 0 ? TResultadoPartilha::SemAliquotaDestino : TResultadoPartilha::SemAliquotas;
    }
    if (E.mercadoria <= 0) return TResultadoPartilha::SemMercadoria;

    double diff = DiferencialAliquota(dest, inter);
    double H = F.base(E.forma, base, diff, inter, dest);
    double T = F.valor(E.forma, base, diff, inter, dest, H);
    // The interstate tax contained in the base, later taken off the destination tax to leave the
    // difference.
    double W = Arredonda2Par(inter * base / 100);
    if (E.forma != "U") {
        double B;
        if (red <= 0 && fcp <= 0) {
            P.DIFAL_BASE_ICMS_DESTINO = H;
            B = T;
        } else {
            // Strips the interstate tax and grosses up again at the destination rate plus the
            // poverty percentage. Base 1000, rates 12 and 18 and poverty 2 give W = 120, G = 880,
            // J = 0.20, L = 1100 and B = 220 - 120 = 100.
            double G = RedondaValores(base - W, 2);
            if (red > 0) G = RedondaValores(G - red * G / 100, 2);
            double J = (fcp + dest) / 100;
            if (J >= 1 && dest < 100) J = dest / 100;
            if (J >= 1)
                throw EImpostoItem("Não é possível calcular a partilha do DIFAL: a alíquota da UF de término com o "
                                   "percentual de combate à pobreza chega a 100%. Por favor verifique!");
            double L = RedondaValores(G / (1 - J), 2);
            P.DIFAL_BASE_ICMS_DESTINO = L;
            B = RedondaValores(J * L, 2) - W;
        }
        P.DIFAL_VALOR_COMBATE_POBREZA = fcp <= 0 ? 0 : RedondaValores(fcp / 100 * base, 2);
        P.DIFAL_VALOR_ICMS_DESTINO = RedondaValores((B - P.DIFAL_VALOR_COMBATE_POBREZA) * partilha / 100, 2);
        // The origin gets the remainder rather than its own percentage, so the three parts add up
        // to B at the cent. With B = 100, poverty 20 and a share of 100, the destination gets 80
        // and the origin 0.
        P.DIFAL_VALOR_ICMS_INICIO = RedondaValores(B - P.DIFAL_VALOR_COMBATE_POBREZA - P.DIFAL_VALOR_ICMS_DESTINO, 2);
    } else {
        P.DIFAL_BASE_ICMS_DESTINO = H;
        double R = H, B = T;
        // A reduction replaces the value from F.valor: H = 1000 reduced by 10 % gives R = 900, and
        // at 18 % with W = 120 the difference is 162 - 120 = 42.
        if (red > 0) {
            R = ArredondaBanco(P.DIFAL_BASE_ICMS_DESTINO - red * P.DIFAL_BASE_ICMS_DESTINO / 100, 2);
            B = Arredonda2Par(dest / 100 * R) - W;
        }
        P.DIFAL_VALOR_ICMS_DESTINO = Arredonda2Par(partilha / 100 * B);
        P.DIFAL_VALOR_ICMS_INICIO = Arredonda2Par(B * (100 - partilha) / 100);
        // In this form the poverty amount comes on top, from the reduced base R; it is not taken
        // out of B as in the other branch.
        P.DIFAL_VALOR_COMBATE_POBREZA = fcp <= 0 ? 0 : Arredonda2Par(fcp / 100 * R);
    }
    return TResultadoPartilha::Calculado;
}

// ---------------------------------------------------------------- values and unit cost

bool ValorTotalItem(double TotalArredondado, TValoresItem& V) {
    double total = TotalArredondado;
    bool excedeu = false;
    if (V.VALOR_DESCONTO_ITEM > total) {
        V.VALOR_DESCONTO_ITEM = 0;
        excedeu = true;
    }
    // Any non-zero percentage wins over the discount amount, which is then ignored but not
    // rewritten.
    double desconto = V.PERCENTUAL_DESCONTO_ITEM != 0 ? total * V.PERCENTUAL_DESCONTO_ITEM / 100 : V.VALOR_DESCONTO_ITEM;
    // A total of 0 keeps the goods value already on the line, which ValorUnitarioItem needs to
    // work a price back from.
    if (total != 0) V.VALOR_MERCADORIA = total - desconto;
    return excedeu;
}

void ValorUnitarioItem(TValoresItem& V) {
    // Only fills in a missing price; a positive one is never overwritten.
    if (!(V.VALOR_MERCADORIA > 0 && V.VALOR_UNITARIO_ITEM <= 0)) return;
    if (V.QUANTIDADE_CONVERSAO == 0)
        throw EImpostoItem("Não é possível calcular o Valor Unitário: informe a Quantidade Compra do item.");
    double bruto;
    if (V.PERCENTUAL_DESCONTO_ITEM > 0) {
        if (V.PERCENTUAL_DESCONTO_ITEM == 100)
            throw EImpostoItem("Não é possível calcular o Valor Unitário de um item com 100% de desconto. Informe o "
                               "Valor Unitário.");
        // Undoes the discount first: 180 after 10 % is 200 gross, so a quantity of 4 gives a unit
        // price of 50.
        bruto = V.VALOR_MERCADORIA / ((100 - V.PERCENTUAL_DESCONTO_ITEM) / 100);
    } else {
        bruto = V.VALOR_MERCADORIA + V.VALOR_DESCONTO_ITEM;
    }
    V.VALOR_UNITARIO_ITEM = bruto / V.QUANTIDADE_CONVERSAO;
}

void ValorTotal(TValoresItem& V) { V.VALOR_TOTAL = V.VALOR_MERCADORIA + V.VALOR_IPI + V.VALOR_ICMS_ST; }

// Spreads the note's discount and expenses by the line's share of the products total, then takes
// off the taxes flagged as credited. Each term is rounded before the sum, so merging or reordering
// roundings can change the cost by cents.
double CustoItemNota(const TCustoLinha& R, bool Bruto) {
    const double mercadoria = Bruto ? R.VALOR_MERCADORIA + R.VALOR_DESCONTO_ITEM : R.VALOR_MERCADORIA;
    // A note without a products total gives a share of 0, so the line takes none of the header's
    // discount or expenses.
    double share = R.TOTAL_PRODUTOS_NOTA != 0 ? mercadoria * 100 / R.TOTAL_PRODUTOS_NOTA : 0;
    if (Bruto) share = TruncaDuasCasas(share);
    double desconto = R2(R.DESCONTOS_NOTA * share / 100);
    double despesas = R2(R.DESPESAS_ACESSORIAS_NOTA * share / 100);
    double frete = R2(R.VALOR_FRETE);
    double ipi = R.CREDITA_IPI == 1 ? R2(R.IPI * R.VALOR_MERCADORIA / 100) : 0;
    double icms = 0;
    if (R.CREDITA_ICMS == 1) {
        // The credit falls on the goods less the shared discount: 1000 less 100, reduced by 10 %,
        // is 810, and 18 % of it is 145.80. If the reduction leaves 0, the rate applies to the
        // unreduced amount.
        double liquido = R2(mercadoria) - desconto;
        double reduzida = R2(liquido - liquido * R2(R.REDUCAO_ICMS) / 100);
        icms = reduzida != 0 ? R2(R2(R.ICMS) * reduzida / 100) : R2(liquido * R2(R.ICMS) / 100);
    }
    double pis = R.CREDITA_PIS == 1 ? R2(R.VALOR_PIS_NFE) : 0;
    double cofins = R.CREDITA_COFINS == 1 ? R2(R.VALOR_COFINS_NFE) : 0;
    double st = 0, stRetido = 0;
    if (R.CREDITA_ICMS_ST == 1) {
        st = R2(R.VALOR_ICMS_ST);
        // The retained amount counts only when the line has no ST of its own, so the two never add
        // up together.
        if (R.VALOR_ICMS_ST_RETIDO > 0 && R.VALOR_ICMS_ST == 0) stRetido = R2(R.VALOR_ICMS_ST_RETIDO);
    }
    double difal = R2(R.VALOR_DIFERENCIAL_ALIQUOTA);
    return R2(R2(mercadoria) + R2(R.VALOR_IPI) - ipi - icms - pis - cofins - desconto + despesas + frete + st + stRetido +
              difal);
}

TNotaCadeia UltimoComplemento(const TNotaCadeia& Inicio, const TProximaNota& Complementar) {
    std::set<double> vistas{Inicio.nota};
    TNotaCadeia atual = Inicio;
    while (auto prox = Complementar(atual)) {
        // Stops before moving on to a repeated note: the chain 1, 2, 3, 1 returns 3. Notes are
        // compared by nota alone.
        if (!vistas.insert(prox->nota).second) break;
        atual = *prox;
    }
    return atual;
}

double CustoMedioCadeia(const TNotaCadeia& Ultimo, double NotaInicial, const TProximaNota& Origem,
                        const std::function<std::optional<TCustoNota>(const TNotaCadeia&, bool inicial)>& Custo) {
    std::set<double> vistas;
    TNotaCadeia atual = Ultimo;
    double total = 0, quantidade = 0;
    for (;;) {
        vistas.insert(atual.nota);
        if (auto c = Custo(atual, atual.nota == NotaInicial)) {
            // Costs add up but the quantity is replaced, so the divisor is that of the last note
            // costed. A complement of 10 and a first note of 100 for 20 units give 110 / 20 = 5.5.
            // A note with no row changes neither.
            total = R2(total + c->custo);
            quantidade = c->quantidade;
        }
        auto origem = Origem(atual);
        // The walk ends where Origem has no more notes or repeats one; reaching NotaInicial does
        // not stop it.
        if (!origem || vistas.count(origem->nota)) break;
        atual = *origem;
    }
    return total / (quantidade == 0 ? 1 : quantidade);
}

// ---------------------------------------------------------------- retention

void TotalizaRetencao(TRetencao& R) {
    // Only the principal retention deducts the subcontracted part. Results are neither rounded nor
    // held at 0, so deductions above the retention give a negative total.
    R.PREV_TOTAL_PRINCIPAL = R.PREV_RETENCAO_PRINCIPAL - R.PREV_RETENCAO_SUBCONTRATADO - R.PREV_VALOR_PROCESSO_PRINCIPAL;
    R.PREV_TOTAL_ADICIONAL = R.PREV_RETENCAO_ADICIONAL - R.PREV_VALOR_PROCESSO_ADICIONAL;
    R.PREV_TOTAL_GERAL = R.PREV_TOTAL_PRINCIPAL + R.PREV_TOTAL_ADICIONAL;
}

double BaseRetencaoProposta(double Mercadoria, double Despesas, double DescontoNota, bool NaoConsideraDesconto) {
    return Mercadoria + Despesas - (NaoConsideraDesconto ? 0 : DescontoNota);
}

// ---------------------------------------------------------------- IVA and rubro

TAcaoIva AcaoRubro(bool Mudou, bool IncisoPodeFocar) {
    // An inciso that can take the focus forces both updates even when the rubro stayed the same.
    bool atualiza = Mudou || IncisoPodeFocar;
    return {atualiza, atualiza, false, true};
}
TAcaoIva AcaoAliquotaIva(bool Mudou) { return {Mudou, Mudou, false, true}; }
// A typed base recomputes the value but is not recomputed itself, and is marked as manual.
TAcaoIva AcaoBaseIva(bool Mudou) { return {false, Mudou, Mudou, true}; }
TAcaoIva AcaoValorIva(bool Mudou) { return {false, false, Mudou, false}; }

TAcaoObservacao ObservacaoRubro(const std::string& TipoAnterior, const std::string& TipoNovo, bool RubroAnteriorVazio,
                                bool AliquotaHabilitada) {
    // An empty previous rubro is tested first, so the types are not compared and the box's own
    // handler decides.
    if (RubroAnteriorVazio) return TAcaoObservacao::Clique;
    if (TipoAnterior != "1" && TipoNovo == "1")
        return AliquotaHabilitada ? TAcaoObservacao::Desmarca : TAcaoObservacao::Marca;
    // Only entering or leaving type "1" matters; a change between two other types falls through to
    // Nada.
    if (TipoAnterior == "1" && TipoNovo != "1") return TAcaoObservacao::Clique;
    return TAcaoObservacao::Nada;
}
