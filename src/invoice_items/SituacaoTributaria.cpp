/*
 * Computes the taxes of one item row from its tax situations and decides which edits are enabled.
 * VerificaSituacao reads its inputs and update flags, and changes the row, the controls and the
 * engine state in place. ICMS comes before the other taxes, through CalculaIcmsItem, because the
 * expense and discount shares it finds feed the IPI, PIS/COFINS and ISS bases. The engine state
 * has to be kept from one run to the next, since a change of situation is noticed by comparing its
 * old and new codes.
 */
#include "src/invoice_items/SituacaoTributaria.h"

#include "src/core/Rotinas.h"

TFlagsSituacao TFlagsSituacao::Todos(bool desoneracao) {
    TFlagsSituacao f;
    f.atualiza_base = f.atualiza_valor_imposto = f.atualiza_base_ipi = f.atualiza_valor_ipi = true;
    f.atualiza_base_pis_cofins = f.atualiza_base_iss = f.atualiza_valor_pis = f.atualiza_valor_cofins = true;
    f.atualiza_valor_iss = true;
    f.atualiza_valor_desoneracao = desoneracao;
    return f;
}

// E carries both inputs and results: the shares are rebuilt from zero on every call, while base,
// rate and reduction come in with the row's values and may be kept. The paths are untaxed, CST 090
// under a special category, and taxed.
void CalculaIcmsItem(TEntradaIcms& E) {
    E.descontoNota = 0;
    E.despesas = 0;
    // The item discount is added back, so shares and base start from the value before it.
    const double bruto = E.mercadoria + E.descontoItem;
    // The line's share; an invoice without a total has nothing to share out.
    if (E.totalNota != 0) {
        // A line of 100 in an invoice of 1000 with a discount of 50 takes 5.
        if (E.descontosNota > 0) E.descontoNota = Arredonda2Par(bruto * 100 / E.totalNota * E.descontosNota / 100);
        if (E.despesasNota > 0) E.despesas = Arredonda2Par(bruto * 100 / E.totalNota * E.despesasNota / 100);
    }
    // The greatest line absorbs what rounding leaves over. A discount of 10 over three lines of
    // 100 gives 3.33 each; the others hold 6.66, so this line gets the missing 0.01 and ends at
    // 3.34.
    if (E.rateia && E.outras.temOutras && E.outras.maiorLinha) {
        // Below a cent the difference is the binary noise of the sums, not a remainder.
        E.descontoNota = Arredonda2Par(E.descontoNota + Arredonda2Par(E.descontosNota - (E.outras.descontoOutras + E.descontoNota)));
        E.despesas = Arredonda2Par(E.despesas + Arredonda2Par(E.despesasNota - (E.outras.despesasOutras + E.despesas)));
    }
    // Reads E when called, so a reduction cleared beforehand no longer counts. A pauta value
    // replaces the gross only under modality 1. The reduction is rounded before it is subtracted:
    // 1000 reduced by 33.33% loses 333.30 and leaves 666.70.
    auto recalculaBase = [&] {
        double b = (E.modalidade == 1 && E.pauta > 0 ? E.pauta : bruto) + E.ipi + E.despesas + E.frete;
        if (!E.naoConsideraDesconto) b -= E.descontoNota;
        E.base = Arredonda2Par(b - Arredonda2Par(b * E.reducao / 100));
    };
    const bool tributado = E.tipoTributacao == 1;
    // Rate and reduction are cleared before the base is rebuilt, so an untaxed line gets a full,
    // unreduced base and no tax.
    if (!tributado && E.cst090 == 0) {
        E.aliquota = 0;
        E.reducao = 0;
        if (E.base == 0 || E.atualizaBase) recalculaBase();
        if (E.calculaValor) E.valor = 0;
        return;
    }
    // The base is taken as it stands and the value is computed whatever calculaValor says: 1000 at
    // 12% with 50% deferred gives 60.
    if (!tributado && E.cst090 == 1) {
        E.valor = Arredonda2Par(E.base * E.aliquota / 100) * (1 - E.diferido / 100);
        return;
    }
    // A base already filled in survives unless its update is asked for, and a line without gross
    // value keeps the one it has.
    if ((E.base == 0 || E.atualizaBase) && bruto > 0) recalculaBase();
    if (!E.calculaValor) return;
    if (!E.paraguai) {
        E.valor = Arredonda2Par(E.base * E.aliquota / 100);
    } else {
        // The tax is inside the price.
        E.base = ArredondaCasas(E.base, E.casasMoeda);
        // With 110 at 10%, the divisor is 11, the tax 10 and the remaining base 100. A zero rate
        // is caught first because it would divide by zero.
        E.valor = E.aliquota == 0 ? 0 : ArredondaCasas(E.base / ((100 + E.aliquota) / E.aliquota), E.casasMoeda);
        E.base = E.base - E.valor;
    }
    // Deferral comes last, so a base with the tax inside has already lost the whole tax, not just
    // the part left to pay.
    E.valor = E.valor * (1 - E.diferido / 100);
}

namespace {

bool Cst090Especial(const TEntradaMotor& E, const TLinhaImpostos& L) {
    return (E.categoria.transferenciaIcms == 1 || E.categoria.regimeEspecial == 1) && L.CODIGO_SITUACAO_TRIBUTARIA == "090";
}

}  // namespace

// Returns false with nothing touched when the engine is switched off or the invoice situation is
// F; otherwise true, even if no value changed.
bool VerificaSituacao(const TEntradaMotor& E, const TFlagsSituacao& F, TEstadoMotor& M, TLinhaImpostos& L,
                      TControlesMotor& C, const TGanchosMotor& G) {
    if (!M.executaVerificaSituacao || E.nota.situacao == 'F') return false;
    const bool especial090 = Cst090Especial(E, L);
    // Under the special CST 090 the untaxed branch below restores this rate instead of zeroing it.
    const double aliquotaInicial = especial090 ? M.aliq_New : 0;

    M.V_Codigo_TipoTributacao = E.icms.tipoTributacao;
    M.V_Diferimento = E.icms.diferimento;
    M.V_CodigoTipoReducao = E.icms.tipoReducao;
    M.V_CodigoSituacaoTributaria = E.situacaoIcms;
    M.V_TributacaoMonofasica = CstMonofasico(E.situacaoIcms);

    // DIFAL controls.
    const bool difal = (L.temCfop && E.tipoNatureza == "FE" && !M.V_TributacaoMonofasica) || M.V_CteDifal;
    const bool automatico = M.vImpostoEntradaAutomatico;
    // In automatic mode the rate and reduction edits, and the row's own rate and reduction, are
    // left as they are at this stage.
    if (!automatico) {
        C.DBEdit45 = false;
        C.DBEdit37 = difal;
        C.Edt_AliquotaEstadoOrigem = difal;
    }
    C.DBEditBASEDIFERENCIAL = difal;
    C.CKLIBERABASEDIF = difal;

    // Reduction.
    if (!automatico) {
        if (E.icms.tipoTributacao != 1) {
            C.DBEdit16 = false;
            L.ICMS = aliquotaInicial;
            L.REDUCAO_ICMS = 0;
        } else if (E.icms.tipoReducao != 0) {
            C.DBEdit16 = true;
        } else {
            C.DBEdit16 = false;
            if (E.editando) L.REDUCAO_ICMS = 0;
        }
    }

    // ICMS-ST.
    if (E.icms.substituicao == 1) {
        C.GBAproveitamentoCreditoICMSST = C.DbEdtBaseCalculoAproveitamentoICMSST = C.DbEdtValorAproveitamentoICMSST = true;
        if (!automatico) C.DbEdtAliquotaAproveitamentoICMSST = C.DbEdtAliquotaRedAproveitamentoICMSST = true;
        C.GBSemAproveitamentoCreditoICMSST = C.DBLCBFormatoICMSST = C.DbEdtBaseCalculoSAproveitamentoICMSST =
            C.DbEdtAliquotaSAproveitamentoICMSST = C.DbEdtAliquotaRedSAproveitamentoICMSST =
                C.DbEdtValorSAproveitamentoICMSST = false;
        // The two ICMS-ST groups exclude each other: enabling one clears the other's base and
        // rates, so figures from the previous situation do not linger.
        L.FORMATO_ICMS_ST_RETIDO.reset();
        L.BASE_CALCULO_ICMS_ST_RETIDO = L.ALIQUOTA_ICMS_ST_RETIDO = L.ALIQUOTA_RED_ICMS_ST_RETIDO = 0;
    } else {
        C.GBAproveitamentoCreditoICMSST = C.DbEdtBaseCalculoAproveitamentoICMSST = C.DbEdtValorAproveitamentoICMSST = false;
        if (!automatico) C.DbEdtAliquotaAproveitamentoICMSST = C.DbEdtAliquotaRedAproveitamentoICMSST = false;
        L.BASE_CALCULO_ICMS_ST = L.ALIQUOTA_ICMS_ST = L.ALIQUOTA_REDUCAO_ICMS_ST = 0;
        C.GBSemAproveitamentoCreditoICMSST = C.DBLCBFormatoICMSST = C.DbEdtValorSAproveitamentoICMSST = true;
        // The retained value edit was enabled just above, but stays so only for format 1 or 2; an
        // empty or different format turns it off again with the others.
        const bool formato = L.FORMATO_ICMS_ST_RETIDO && (*L.FORMATO_ICMS_ST_RETIDO == 1 || *L.FORMATO_ICMS_ST_RETIDO == 2);
        if (formato) {
            C.DbEdtBaseCalculoSAproveitamentoICMSST = C.DbEdtAliquotaSAproveitamentoICMSST =
                C.DbEdtAliquotaRedSAproveitamentoICMSST = true;
            if (L.VALOR_ICMS_ST_RETIDO == 0) L.VALOR_ICMS_ST = 0;
        } else {
            C.DbEdtBaseCalculoSAproveitamentoICMSST = C.DbEdtAliquotaSAproveitamentoICMSST =
                C.DbEdtAliquotaRedSAproveitamentoICMSST = C.DbEdtValorSAproveitamentoICMSST = false;
        }
    }

    // Deferral (HabilitaCampoDiferimento with the situation's flag).
    C.edtIcmsDiferido = E.icms.diferimento == 1;
    // Must precede the ICMS calculation, which reads this percentage.
    if (E.icms.diferimento != 1 && E.editando) L.ICMS_DIFERIDO = 0;

    // ICMS base and value, shares, DIFAL.
    double despesas = 0, desconto = 0;
    // With a CIAP credit the ICMS step and the DIFAL hook are skipped, and both shares stay 0 for
    // the bases further down.
    if (E.nota.creditoCiap == 0) {
        TEntradaIcms I;
        I.aliquota = L.ICMS;
        I.reducao = L.REDUCAO_ICMS;
        I.base = L.BASE_CALCULO_ICMS;
        I.valor = L.VALOR_ICMS_NFE;
        I.despesas = L.DESPESAS_ACESSORIAS;
        I.descontoNota = L.DESCONTO_NOTA;
        I.ipi = L.DESTACA_IPI_BASE_CALCULO_ICMS == 1 ? L.VALOR_IPI : 0;
        I.descontosNota = E.nota.descontos;
        I.cst090 = especial090 ? 1 : 0;
        I.pauta = L.VALOR_UNITARIO_PAUTA > 0 ? ArredondaBanco(L.QUANTIDADE_CONVERSAO * L.VALOR_UNITARIO_PAUTA, 2) : 0;
        I.mercadoria = L.VALOR_MERCADORIA;
        I.totalNota = E.nota.totalProdutosServicos;
        I.despesasNota = E.nota.despesasAcessorias;
        I.frete = L.VALOR_FRETE;
        // The situation just read decides, not the type the row kept from the previous run.
        I.tipoTributacao = E.icms.tipoTributacao;
        I.rateia = true;
        I.outras = E.outras;
        I.atualizaBase = F.atualiza_base;
        I.calculaValor = true;
        I.naoConsideraDesconto = E.naoConsideraDesconto;
        I.diferido = L.ICMS_DIFERIDO;
        I.descontoItem = L.VALOR_DESCONTO_ITEM;
        I.modalidade = static_cast<int>(L.MODALIDADE_ICMS);
        I.paraguai = E.nota.paraguai;
        I.casasMoeda = E.nota.casasMoeda;
        CalculaIcmsItem(I);
        // Monophasic lines keep their ICMS columns here, but still receive the shares of expenses
        // and discount.
        if (!M.V_TributacaoMonofasica) {
            L.ICMS = I.aliquota;
            L.REDUCAO_ICMS = I.reducao;
            // A category that does not look up the base keeps the one that came with the invoice,
            // unless it is 0.
            if (E.categoria.buscaBaseIcms || L.BASE_CALCULO_ICMS == 0) L.BASE_CALCULO_ICMS = I.base;
            if (F.atualiza_valor_imposto) L.VALOR_ICMS_NFE = I.valor;
        }
        L.DESPESAS_ACESSORIAS = I.despesas;
        L.DESCONTO_NOTA = I.descontoNota;
        L.CODIGO_TIPO_TRIBUTACAO = E.icms.tipoTributacao;
        if (G.atualizaDifal) G.atualizaDifal(L);
        // The shares are read back from the row after the hook, so any change it made to them
        // reaches the other taxes.
        despesas = L.DESPESAS_ACESSORIAS;
        desconto = L.DESCONTO_NOTA;
    }
    // Serves IPI and ISS; PIS/COFINS subtracts the full share.
    const double descontoBase = E.naoConsideraDesconto ? 0 : desconto;

    // IPI.
    if (E.ipi.tipoTributacao == 1) {
        // Merchandise of 1000, expenses of 20, freight of 30 and a discount of 50 give a base of
        // 1000, and 100 of IPI at 10%.
        if (F.atualiza_base_ipi) L.BASE_CALCULO_IPI = L.VALOR_MERCADORIA + despesas + L.VALOR_FRETE - descontoBase;
        if (F.atualiza_valor_ipi) L.VALOR_IPI_NFE = L.IPI * L.BASE_CALCULO_IPI / 100;
    } else {
        L.IPI = 0;
        if (F.atualiza_base_ipi)
            L.BASE_CALCULO_IPI = despesas + L.VALOR_MERCADORIA + L.VALOR_IPI + L.VALOR_FRETE - descontoBase;
        if (F.atualiza_valor_ipi) L.VALOR_IPI_NFE = 0;
    }

    // PIS/COFINS bases (the discount share always comes off), the court-order exception.
    if (F.atualiza_base_pis_cofins && E.nota.categoriaComplemento == 0)
        L.BASE_CALCULO_PIS = L.BASE_CALCULO_COFINS = despesas + L.VALOR_MERCADORIA - desconto + L.VALOR_FRETE;
    // Replaces the bases just set, even when their update flag is off, and must run before the
    // values are computed from them.
    if (L.VALOR_ICMS_DESTACADO_NFE > 0 && E.liminarPisCofins) {
        TBasesPisCofins b = ExcecaoBasePisCofins(L.VALOR_MERCADORIA, despesas, desconto, L.VALOR_FRETE,
                                                 E.deducoesPisCofins, L.VALOR_ICMS_DESTACADO_NFE,
                                                 L.DIFAL_VALOR_COMBATE_POBREZA);
        L.BASE_CALCULO_PIS = b.pis;
        L.BASE_CALCULO_COFINS = b.cofins;
    }
    if (E.pisCofins.tipoTributacao == 1 || E.pisCofins.tipoTributacao == 3) {
        if (F.atualiza_valor_pis) L.VALOR_PIS_NFE = L.ALIQUOTA_PERCENTUAL_PIS * L.BASE_CALCULO_PIS / 100;
        if (F.atualiza_valor_cofins) {
            // Without highlighted ICMS the COFINS base follows the PIS base.
            if (L.VALOR_ICMS_DESTACADO_NFE == 0) L.BASE_CALCULO_COFINS = L.BASE_CALCULO_PIS;
            L.VALOR_COFINS_NFE = L.ALIQUOTA_PERCENTUAL_COFINS * L.BASE_CALCULO_COFINS / 100;
        }
    } else {
        // Rates and values are cleared whatever the flags say; the bases remain.
        L.ALIQUOTA_PERCENTUAL_PIS = L.VALOR_PIS_NFE = L.ALIQUOTA_PERCENTUAL_COFINS = L.VALOR_COFINS_NFE = 0;
    }

    // ISS.
    if (F.atualiza_base_iss) L.BASE_CALCULO_ISS = despesas + L.VALOR_MERCADORIA - descontoBase;
    if (F.atualiza_valor_iss) L.VALOR_ISS = L.ALIQUOTA_ISS * L.BASE_CALCULO_ISS / 100;

    // Cost deductions, once per change of a situation.
    if (M.sit_trib_Old != M.sit_trib_New || M.sit_trib_pis_cofins_old != M.sit_trib_pis_cofins_new ||
        M.sitTribIPIOld != M.sitTribIPINew) {
        if (G.atualizaDeducoesCusto)
            G.atualizaDeducoesCusto(E.icms.tipoTributacao, E.icms.substituicao, E.pisCofins.incideCustoMedio,
                                    E.pisCofins.tipoTributacao, E.ipi.tipoTributacao);
    }
    M.sit_trib_Old = M.sit_trib_New;
    M.sit_trib_pis_cofins_old = M.sit_trib_pis_cofins_new;
    M.sitTribIPIOld = M.sitTribIPINew;

    // Relief under a special regime.
    if (F.atualiza_valor_desoneracao && E.categoria.regimeEspecial == 1 && E.editando) {
        // Runs after ICMS because it splits the tax on the final base and rate, and the remainder
        // replaces the ICMS value. Without a relief rate, an amount left from before is cleared.
        if (L.ALIQUOTA_DESONERACAO > 0) {
            TIcmsDiferido d = CalculaIcmsDiferido(L.BASE_CALCULO_ICMS, L.ICMS, L.ALIQUOTA_DESONERACAO);
            L.VALOR_ICMS_NFE = d.restante;
            L.VALOR_DESONERACAO = d.desonerado;
        } else if (L.VALOR_DESONERACAO > 0) {
            L.VALOR_DESONERACAO = 0;
        }
    }

    // Comes last, so the hook sees the row with its shares and the other taxes already written.
    if (M.V_TributacaoMonofasica && G.calculaMonofasico) G.calculaMonofasico(L);
    return true;
}
