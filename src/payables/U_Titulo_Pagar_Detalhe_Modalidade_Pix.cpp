// The Pix keys of the payment-modality form: kind and key per tab, Banrisul's account and clearing
// channel, and the purpose of a Pix payment.
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <array>
#include "platform/rtl/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/banking/U_Banco.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/payables/ModalidadeCodigos.h"
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade_Comum.h"

using namespace vs::payables;
using namespace vs::payables::modalidade;

// ---- Pix keys

namespace {
// The kind chosen on the tab (the group writes its column only when it is left).
TTipoChavePix TipoDoGrupo(const TF_Titulo_Pagar_Detalhe_Modalidade& f, const TAbaPix& Aba, const std::string& DoRegistro) {
    // Items of the radio group have to stand in the order of TTipoChavePix, since the index is
    // cast straight to the enum. With no group or no item chosen, the kind is worked out from the
    // record's text.
    auto* g = f.Controle<TDBRadioGroup>(Aba.Tipo);
    if (!g || g->ItemIndex() < 0) return TipoChavePix(DoRegistro);
    return static_cast<TTipoChavePix>(g->ItemIndex());
}
}  // namespace

// Every keystroke goes through TeclaChavePix with the kind now chosen on the tab. A refused key is
// set to 0, so the memo never receives it.
void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixKeyPress(const TAbaPix& Aba, char32_t& Key) {
    auto* memo = Controle<TDBMemo>(Aba.Chave);
    TTipoChavePix tipo = TipoDoGrupo(*this, Aba, Campo("TIPO_CHAVE"));
    std::string texto = memo->Text();
    std::string antes = texto;
    if (!TeclaChavePix(tipo, texto, Key)) {
        Key = 0;
        return;
    }
    // The text is written back only when TeclaChavePix altered it, and the caret is then put at
    // the end so that typing goes on after the last character.
    if (texto != antes) {
        memo->SetText(texto);
        memo->SetSelStart(Length(texto));
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixExit(const TAbaPix& Aba) {
    auto* memo = Controle<TDBMemo>(Aba.Chave);
    TTipoChavePix tipo = TipoDoGrupo(*this, Aba, Campo("TIPO_CHAVE"));
    // An empty memo falls back to the key held in the record, and that one is checked instead.
    std::string chave = memo->Text().empty() ? Campo("CHAVE_PIX") : memo->Text();
    std::string falha = VerificaChavePix(tipo, chave);
    if (!falha.empty()) Recusa(falha, mtError, memo);
    // The check runs on the key as typed; the record gets the normalized form, and only when it
    // differs, so leaving an unchanged key does not write the column again.
    std::string guardada = NormalizaChavePix(tipo, chave);
    if (guardada != Campo("CHAVE_PIX")) Define("CHAVE_PIX", Variant(guardada));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoChavePixChange(const TAbaPix& Aba) {
    auto* memo = Controle<TDBMemo>(Aba.Chave);
    TTipoChavePix tipo = TipoDoGrupo(*this, Aba, Campo("TIPO_CHAVE"));
    // Both the memo and the column are cleared: ChavePixExit reads the column when the memo is
    // empty, so the key of the former kind would otherwise come back and be checked against the
    // new one.
    if (Aba.LimpaAoTrocar) {
        memo->Clear();
        Limpa({"CHAVE_PIX"});
    }
    memo->SetMaxLength(TamanhoMaximoChave(tipo));
    if (Aba.Banco == 41) ContaBanrisulPix();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ContaBanrisulPix() {
    // the account data are open for "Dados Bancários" (or no kind) while the key is asked for
    auto* g = Controle<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
    // A disabled key group counts as open too. With the group enabled, item 1 locks the account
    // and turns its button off; item 4 opens both, unless a favoured party keeps the edits locked.
    const bool aberto = !g->Enabled() || g->ItemIndex() < 0 || g->ItemIndex() == 4;
    const TContaCredito& conta = *ContaDaAba("tabBanrisul");
    // a favoured party's account stays as the title gives it
    const bool travada = !aberto || TemFavorecido();
    Controle<TDBEdit>(conta.Banco)->SetReadOnly(travada);
    for (int i = 0; i < 4; ++i) Controle<TDBEdit>(NomeEditConta(conta, i))->SetReadOnly(travada);
    // The button follows aberto alone, so a favoured party locks the edits but not the button.
    Controle<TSpeedButton>(conta.Botao)->SetEnabled(aberto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EscolheFinalidadePix(const TAbaPix& Aba) {
    // Tabs without a purpose field or a default purpose leave FINALIDADE_DOC alone. Otherwise
    // FinalidadePadrao has to be a valid position in that bank's own list.
    if (!*Aba.Finalidade || Aba.FinalidadePadrao < 0) return;
    Define("FINALIDADE_DOC", Variant(FinalidadesPix(Aba.Banco)[static_cast<std::size_t>(Aba.FinalidadePadrao)].Valor));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick(TObject*) {
    // only the user's choice; the group also follows the record
    if (!rgpBanrisulCamaraCompensacao->Focused()) return;
    // Item 2 is the Pix channel; it decides whether the key controls can be used.
    bool pix = rgpBanrisulCamaraCompensacao->ItemIndex() == 2;
    std::string m = Campo("MODALIDADE_PAGAMENTO");
    if (rgpBanrisulCamaraCompensacao->Enabled()) {
        pnlBanrisulPix->SetEnabled(pix);
        Controle<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix")->SetEnabled(pix);
        Controle<TDBRadioGroup>("ckb_Banrisul_tipo_conta_pix")->SetEnabled(pix);
        Controle<TDBMemo>("edt_Banrisul_chave_pix")->SetReadOnly(!pix);
    }
    // For a modality other than 45, any choice here drops the key and its kind from an editable
    // record. This comes before the refusal below because Abort raises an exception and ends the
    // handler.
    if (m != "45" && Editavel()) Limpa({"CHAVE_PIX", "TIPO_CHAVE"});
    if (pix && m != "45") {
        Mensagem("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"", MB_ICONINFORMATION,
                 ".:: Opção Não Disponível ::.");
        Abort();
    }
}
