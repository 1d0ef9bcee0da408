// The item editor's liberation boxes, the DIFAL tab and the deferral exit. A box ticked by the
// user frees the value beside it and tells the engine to keep it; unticked, the field locks again
// and, when the user did it, the engine recomputes the value. The same handlers run from code
// (the exits that reset a box, the opening): then only the marks and the looks change, the
// recomputation is left to whoever reset the box.

#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include "src/invoice_items/U_ValidaImpostoItem.h"

namespace {

void Foco(TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}

void Trava(TDBEdit* e) {
    e->SetReadOnly(true);
    e->SetColor(clBtnFace);
}

// Writes only when the box is ticked, because a change of the mark runs the box's OnClick. This
// also ends the nested calls below: the second pass finds the box already clear and changes
// nothing.
void Desmarca(TDBCheckBox* c) {
    if (c->Checked()) c->SetChecked(false);
}

const TColor kEditavel = static_cast<TColor>(0xAEFFFF);

}  // namespace

// Both shared handlers tell their boxes apart by DataField, so a box added to one of these lists
// also needs its field known in that handler.
void TF_Nota_Entrada_Detalhe_Item_Novo::LigaLiberacoes() {
    chkLiberadaBaseICMS->SetHint("Alterar o valor da base de cálculo");
    for (TDBCheckBox* c : {chkLiberadoICMS, chkLiberadoIPI, chkLiberadoPIS, chkLiberadoCOFINS, chkLiberadoISS})
        c->SetHint("Alterar o valor do imposto");
    chkLiberadaValorDesoneracao->SetHint("Alterar o valor da Desoneração");
    CKLIBERABASEDIF->SetHint("Alterar o valor da base de cálculo diferencial aliquota");
    for (TDBCheckBox* c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI, chkLiberadoPIS, chkLiberadoCOFINS,
                           chkLiberadoISS, chkLiberadaValorDesoneracao})
        c->OnClick = [this](TObject* s) { chkLiberadoICMSClick(s); };
    for (TDBCheckBox* c : {CkB_Libera_qBCMonoReten, CkB_LiberavICMSMonoReten, CkB_LiberaqBCMonoRet, CkB_LiberavICMSMonoRet})
        c->OnClick = [this](TObject* s) { CkB_Libera_qBCMonoRetenClick(s); };
    CKLIBERABASEDIF->OnClick = [this](TObject* s) { CKLIBERABASEDIFClick(s); };
    DBEditBASEDIFERENCIAL->OnExit = [this](TObject* s) { DBEditBASEDIFERENCIALExit(s); };
    chkLiberaRetencaoPrincipal->OnClick = [this](TObject* s) { chkLiberaRetencaoPrincipalClick(s); };
    chkLiberaRetencaoAdicional->OnClick = [this](TObject* s) { chkLiberaRetencaoAdicionalClick(s); };
    tbDifal->OnShow = [this](TObject* s) { tbDifalShow(s); };
    btnCalculoDifal->OnClick = [this](TObject* s) { btnCalculoDifalClick(s); };
    edtDifaValorCombatePobreza->OnExit = [this](TObject* s) { edtDifaValorCombatePobrezaExit(s); };
    edtIcmsDiferido->OnExit = [this](TObject* s) { edtIcmsDiferidoExit(s); };
}

// Leaves the box clear and its handler run in both cases. A ticked box fires the handler by
// changing; a clear one would not change, so the handler is called directly to bring the locks and
// colours up to date.
void TF_Nota_Entrada_Detalhe_Item_Novo::ResetaLiberacao(TDBCheckBox* Caixa) {
    if (!Caixa) return;
    if (Caixa->Checked()) Caixa->SetChecked(false);
    else chkLiberadoICMSClick(Caixa);
}

// Finds the branch by the box's DataField. Each branch stores the mark, sets the locks of the
// value beside it, then either moves the focus there (ticked) or asks the engine for that value
// (unticked by the user). The tax branches that lack the data they need clear the mark, lock a
// field and return early. Outside an edit nothing happens.
void TF_Nota_Entrada_Detalhe_Item_Novo::chkLiberadoICMSClick(TObject* Sender) {
    auto* caixa = dynamic_cast<TDBCheckBox*>(Sender);
    if (!caixa || !Editando()) return;
    // Taken before any focus move below: only the box the user clicked is the active control.
    const bool usuario = ActiveControl() == caixa;
    const std::string campo = caixa->DataField();
    // Puts the mark in the row as 1 or 0 at once, ahead of any run of the engine further down.
    auto grava = [this](TDBCheckBox* c) { Define(c->DataField(), c->Checked() ? 1 : 0); };
    // Each run starts from a fresh set of flags; the caller raises only those for the values it
    // wants recomputed.
    auto motor = [this](auto ajusta) {
        TFlagsSituacao f;
        ajusta(f);
        verifica_situacao(f);
    };
    const std::string cst = T("CODIGO_SITUACAO_TRIBUTARIA");

    if (campo == "TRIBUTACAO_ALTERADA_MANUAL") {
        grava(caixa);
        HabilitaCampoPorCheck(DBEdit43, caixa);
        if (caixa->Checked()) Foco(DBEdit43);
        if (usuario) {
            // Clearing this box re-enters the handler for the ICMS value. That box is not the
            // active control, so the nested pass updates its mark and lock without recomputing;
            // the call to motor below does it once.
            Desmarca(chkLiberadoICMS);
            // Unticked gives true: the base, the PIS/COFINS base and both their values are
            // recomputed along with the tax. Ticked gives false: the typed base stays and only the
            // tax follows from it.
            const bool base = !caixa->Checked();
            motor([base](TFlagsSituacao& f) {
                f.atualiza_valor_imposto = true;
                f.atualiza_base = f.atualiza_base_pis_cofins = f.atualiza_valor_pis = f.atualiza_valor_cofins = base;
            });
        }
    } else if (campo == "LIBERADO_VALOR_ICMS_NFE1") {
        grava(caixa);
        // With no situation code the tick is refused. Desmarca re-enters this branch, which stores
        // 0 in the row and returns here, so the row and the box agree before the lock.
        if (cst.empty()) {
            Desmarca(caixa);
            Trava(DBEdit44);
            return;
        }
        DBEdit44->SetReadOnly(false);
        ValidaSituacaoTributariaICMS(cst, false, DBEdit4, NumCategoria("NOTA_TRANSFERENCIA_ICMS"), DBEdit44, caixa,
                                     VarToStr(Cabecalho("SEQUENCIAL_CATEGORIA_ENTRADA")), NumCategoria("POSSUI_REGIME_ESPECIAL"));
        if (caixa->Checked() && DBEdit44->CanFocus()) DBEdit44->SetFocus();
        else if (!caixa->Checked() && usuario) motor([](TFlagsSituacao& f) { f.atualiza_valor_imposto = true; });
    } else if (campo == "LIBERADO_VALOR_IPI_NFE1" || campo == "LIBERADO_VALOR_ISS1") {
        const bool ipi = campo == "LIBERADO_VALOR_IPI_NFE1";
        TDBEdit* valor = ipi ? DBEdit48 : DBEdit60;
        grava(caixa);
        // The test differs per tax: the IPI needs a situation code, the ISS a base and a rate both
        // above zero. An ISS base of 100 with a rate of 0 is refused and the box is cleared.
        if (ipi ? T("SITUACAO_TRIBUTARIA_IPI").empty() : N("BASE_CALCULO_ISS") <= 0 || N("ALIQUOTA_ISS") <= 0) {
            Desmarca(caixa);
            // With no IPI situation the rate is what locks; the ISS locks its value.
            Trava(ipi ? DBEdit5 : valor);
            return;
        }
        if (ipi) {
            DBEdit5->SetReadOnly(false);
            ValidaSituacaoTributariaIPI(T("SITUACAO_TRIBUTARIA_IPI"), false, DBEdit5, valor, caixa);
        } else {
            valor->SetReadOnly(false);
            HabilitaCampoPorValores(DBEdit58, DBEdit59, valor, caixa);
        }
        if (caixa->Checked() && valor->CanFocus()) {
            valor->SetFocus();
        } else if (!caixa->Checked() && usuario) {
            motor([ipi](TFlagsSituacao& f) { (ipi ? f.atualiza_valor_ipi : f.atualiza_valor_iss) = true; });
        }
    } else if (campo == "LIBERADO_VALOR_PIS_NFE1" || campo == "LIBERADO_VALOR_COFINS_NFE1") {
        // Both marks are stored whichever box was clicked, since the two values are validated
        // together below.
        grava(chkLiberadoPIS);
        grava(chkLiberadoCOFINS);
        const std::string pis = T("SITUACAO_TRIBUTARIA_PIS");
        // The PIS situation code governs both taxes here: without it a click on the COFINS box is
        // refused too, and both values lock.
        if (pis.empty()) {
            Desmarca(chkLiberadoPIS);
            Desmarca(chkLiberadoCOFINS);
            Trava(DBEdit56);
            Trava(DBEdit57);
            return;
        }
        DBEdit56->SetReadOnly(false);
        DBEdit57->SetReadOnly(false);
        ValidaSituacaoTributariaPisCofins(pis, false, DBEdit53, DBEdit56, DBEdit54, DBEdit57, chkLiberadoPIS, chkLiberadoCOFINS);
        const bool ehPis = caixa == chkLiberadoPIS;
        if (caixa->Checked()) {
            if (ehPis && DBEdit56->CanFocus()) DBEdit56->SetFocus();
            else if (!ehPis && DBEdit57->CanFocus()) DBEdit57->SetFocus();
        } else if (usuario) {
            // Only the tax whose box was unticked is recomputed. With PIS still ticked and COFINS
            // just cleared, the flags are false and true, so the typed PIS value is not touched by
            // this request.
            motor([ehPis](TFlagsSituacao& f) {
                f.atualiza_valor_pis = ehPis;
                f.atualiza_valor_cofins = !ehPis;
            });
        }
    } else if (campo == "LIBERA_VALOR_DESONERACAO1") {
        grava(caixa);
        HabilitaCampoPorCheck(Edt_ValorDesoneracao, caixa);
        if (cst.empty()) {
            Desmarca(caixa);
            Trava(Edt_ValorDesoneracao);
            return;
        }
        Edt_ValorDesoneracao->SetReadOnly(false);
        if (caixa->Checked() && Edt_ValorDesoneracao->CanFocus()) Edt_ValorDesoneracao->SetFocus();
        else if (!caixa->Checked() && usuario) motor([](TFlagsSituacao& f) { f.atualiza_valor_desoneracao = true; });
        // The looks are set last, from the mark as it now stands, and so override what
        // HabilitaCampoPorCheck left on these properties.
        const bool marcado = caixa->Checked();
        Edt_ValorDesoneracao->SetEnabled(marcado);
        Edt_ValorDesoneracao->SetColor(marcado ? kEditavel : clBtnFace);
        Edt_ValorDesoneracao->Font()->SetColor(marcado ? clBlack : clGray);
    }
    // Not reached by the early returns above, whose clicks were refused.
    ConfiguraImpostoEntradaAutomatico();
}

// The single-phase ICMS counterpart of chkLiberadoICMSClick: a table pairs each box with its edit.
// A box whose field is not in the table is ignored before anything is written.
void TF_Nota_Entrada_Detalhe_Item_Novo::CkB_Libera_qBCMonoRetenClick(TObject* Sender) {
    auto* caixa = dynamic_cast<TDBCheckBox*>(Sender);
    if (!caixa || !Editando()) return;
    const std::pair<TDBCheckBox*, TDBEdit*> campos[] = {{CkB_Libera_qBCMonoReten, BEdt_qBCMonoReten},
                                                        {CkB_LiberavICMSMonoReten, Edt_vICMSMonoReten},
                                                        {CkB_LiberaqBCMonoRet, Edt_qBCMonoRet},
                                                        {CkB_LiberavICMSMonoRet, Edt_vICMSMonoRet}};
    TDBEdit* edit = nullptr;
    for (const auto& [c, e] : campos)
        if (c->DataField() == caixa->DataField()) edit = e;
    if (!edit) return;
    const bool usuario = ActiveControl() == caixa;
    Define(caixa->DataField(), caixa->Checked() ? 1 : 0);
    // The mark is already stored at this point; without a situation code the edit is neither
    // unlocked nor focused and nothing is recalculated.
    if (T("CODIGO_SITUACAO_TRIBUTARIA").empty()) return;
    edit->SetReadOnly(false);
    HabilitaCampoPorCheck(edit, caixa);
    if (caixa->Checked()) Foco(edit);
    // Runs after a tick as well as after an untick, unlike the other handler, where most ticks
    // only open the field.
    if (usuario) CalculaICMSMonofasico();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::CKLIBERABASEDIFClick(TObject*) {
    if (!MainTable || !MainTable->Active() || !Editando()) return;
    // The binding writes the mark only when the box is left; the recomputation reads it now.
    Define("LIBERA_BASE_DIF_ALIQUOTA", CKLIBERABASEDIF->Checked() ? 1 : 0);
    // Here the test is whether the edit can take the focus, not which control is active, so
    // unticking from code while the edit cannot be focused recomputes nothing. It comes before
    // HabilitaCampoPorCheck, which acts on that same edit.
    if (!CKLIBERABASEDIF->Checked() && DBEditBASEDIFERENCIAL->CanFocus()) CalculaDifalItem();
    HabilitaCampoPorCheck(DBEditBASEDIFERENCIAL, CKLIBERABASEDIF);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEditBASEDIFERENCIALExit(TObject*) {
    AtualizaDiferencialAliquota();
    AtualizaDifal();
}

// Shared by the principal and the additional withholding. It does not ask who changed the box: an
// untick from code also recalculates, provided the row is being edited.
void TF_Nota_Entrada_Detalhe_Item_Novo::LiberaRetencao(TDBCheckBox* Caixa, TDBEdit* Edit) {
    const bool marcado = Caixa->Checked();
    Edit->SetEnabled(marcado);
    Edit->SetReadOnly(!marcado);
    Edit->SetColor(marcado ? kEditavel : clBtnFace);
    Edit->Font()->SetColor(marcado ? clBlack : static_cast<TColor>(0x808080));
    // The calculation writes only into a row being edited; a row only shown (the invoice editor
    // scrolling its lines) is spared the procedure.
    if (!marcado && MainTable && Editando()) CalculaRetencaoPrevidencia();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::chkLiberaRetencaoPrincipalClick(TObject*) {
    LiberaRetencao(chkLiberaRetencaoPrincipal, edtPrincipalRetApurada);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::chkLiberaRetencaoAdicionalClick(TObject*) {
    LiberaRetencao(chkLiberaRetencaoAdicional, edtAdicionalApurada);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::tbDifalShow(TObject*) { Foco(edtDifaBaseCalcUFTermino); }

// Applies only when LiminarExcluiICMSBasePis gives 1 for the supplier and the highlighted ICMS is
// above zero; otherwise the row is left alone. The base is then always recomputed, but a liberated
// value is kept: with PIS ticked and COFINS clear, the base and the COFINS value are requested and
// PIS is not.
void TF_Nota_Entrada_Detalhe_Item_Novo::BasePisCofinsLiminar() {
    if (LiminarExcluiICMSBasePis(NC("CODIGO_FORNECEDOR")) != 1 || N("VALOR_ICMS_DESTACADO_NFE") <= 0) return;
    TFlagsSituacao f;
    f.atualiza_base_pis_cofins = true;
    f.atualiza_valor_pis = !chkLiberadoPIS->Checked();
    f.atualiza_valor_cofins = !chkLiberadoCOFINS->Checked();
    verifica_situacao(f);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::btnCalculoDifalClick(TObject*) {
    // The share-out comes first, so that the PIS/COFINS recomputation works on the row as it
    // leaves it.
    CalculaPartilhaDifal();
    BasePisCofinsLiminar();
}

void TF_Nota_Entrada_Detalhe_Item_Novo::edtDifaValorCombatePobrezaExit(TObject*) { BasePisCofinsLiminar(); }

// A change of the deferred ICMS asks for the tax again unless the user has liberated its value;
// verifica_situacao is called in both cases.
void TF_Nota_Entrada_Detalhe_Item_Novo::edtIcmsDiferidoExit(TObject*) {
    TFlagsSituacao f;
    f.atualiza_valor_imposto = !chkLiberadoICMS->Checked();
    verifica_situacao(f);
}
