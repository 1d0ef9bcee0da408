/*
 * Compares the boleto counter with the end of the range stored for an account and warns the user
 * in a modal window. VerificaFaixaNossoNumero reads counter, limit and warning settings in one
 * query, picks the wording and hands it to ExibeMensagemNossoNumero, which builds the form, fills
 * it and waits for it to close. The global F_MensagemNossoNumero holds the form just for that
 * time. The boolean result speaks of exhaustion, not of whether a window was shown.
 */
#include "src/banking/U_MensagemNossoNumero.h"

#include <cmath>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/banking/BancoTelas.h"

TF_MensagemNossoNumero* F_MensagemNossoNumero = nullptr;

TF_MensagemNossoNumero::TF_MensagemNossoNumero(TComponent* AOwner) : TF_Single_Form5(AOwner) {
    SetName("F_MensagemNossoNumero");
    SetCaption("Limite da Faixa de Nosso Número atingido ...");
    B_Sair->SetCaption("&Ok");
    lblMensagem = NovoComponente<TLabel>(this, this, "lblMensagem");
    lblMensagem->SetAlignment(taCenter);
    lblMensagem->SetWordWrap(true);
    lblMensagem->Font()->SetStyle(TFontStyles{fsBold});
    lblMensagem->Font()->SetColor(clRed);
    Label1 = NovoComponente<TLabel>(this, this, "Label1");
    Label1->SetAlignment(taCenter);
    Label1->SetCaption("Observação: Caso não deseje visualizar esta mensagem até que se atualize \na Faixa de números válidos, "
                       "acesse o cadastro de Contas Correntes \ne desmarque a opção de \"Exibir aviso de término da faixa\".");
}

void ExibeMensagemNossoNumero(const std::string& Texto, const Variant& SeqNumeroConta) {
    F_MensagemNossoNumero = Create<TF_MensagemNossoNumero>(Application);
    // Declared right after the form is created, so the form is freed and the global goes back to
    // null even when ShowModal throws.
    struct Libera {
        ~Libera() {
            F_MensagemNossoNumero->Free();
            F_MensagemNossoNumero = nullptr;
        }
    } libera;
    F_MensagemNossoNumero->lblMensagem->SetCaption(Texto);
    F_MensagemNossoNumero->SeqNumeroConta = SeqNumeroConta;
    F_MensagemNossoNumero->ShowModal();
}

bool VerificaFaixaNossoNumero(const Variant& CodigoBanco, const Variant& SeqNumeroConta) {
    bool resultado = false;
    try {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        // The counter comes from the bank when TIPO_NUMERACAO_BOLETO is 'B' or null, otherwise
        // from the account. A null counter is read as 0.
        q.SQL.SetText(
            "/*PRG# 4405*/ SELECT NVL(B.TIPO_NUMERACAO_BOLETO, 'B') TIPO_NUMERACAO_BOLETO, "
            "NVL(DECODE(NVL(B.TIPO_NUMERACAO_BOLETO, 'B'), 'B', B.NUMERO_BOLETO, C.NUMERO_BOLETO), 0) NUMERO_BOLETO, "
            "B.NOME NOME_BANCO, C.NUMERO_CONTA || '-' || C.DIGITO_CONTA || '(' || C.NOME || ')' NOME_CONTA, "
            "C.NOSSO_NUMERO_INI, C.NOSSO_NUMERO_FIM, C.FLAG_MENSAGEM, C.QUANTIDADE_RESTA_MSG "
            "FROM KODRU_FIN.BANCO B, KODRU_FIN.AGENCIA A, KODRU_FIN.CONTA_CORRENTE C "
            "WHERE A.CODIGO_BANCO = B.CODIGO_BANCO AND C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA "
            "AND B.CODIGO_BANCO = :CODIGO_BANCO AND C.SEQUENCIAL_CONTA_CORRENTE = :SEQ_NUMERO_CONTA");
        q.ParamByName("CODIGO_BANCO")->SetValue(CodigoBanco);
        q.ParamByName("SEQ_NUMERO_CONTA")->SetValue(SeqNumeroConta);
        q.Open();
        // Without a row or an end number there is no limit to compare with.
        if (q.IsEmpty() || q.FieldByName("NOSSO_NUMERO_FIM")->IsNull()) return false;
        double atual = q.FieldByName("NUMERO_BOLETO")->AsFloat();
        double n = atual + 1, f = q.FieldByName("NOSSO_NUMERO_FIM")->AsFloat();
        bool porBanco = q.FieldByName("TIPO_NUMERACAO_BOLETO")->AsString() == "B";
        std::string conta = q.FieldByName("NOME_CONTA")->AsString();
        auto texto = [&](const std::string& inicio) {
            return inicio + "\rNosso-Número:  Atual  -> " + FloatToStr(n) + " Limite -> " + q.FieldByName("NOSSO_NUMERO_FIM")->AsString() +
                   "\rEntre em contato com o Banco " + q.FieldByName("NOME_BANCO")->AsString() + ", para obter uma nova faixa.";
        };
        // With an end of 1000, a counter of 999 gives n = 1000: the message appears but the result
        // is false, as 1000 can still be used. A counter of 1000 gives 1001 and true. resultado is
        // set before the window opens, so a failure to show it does not lose the answer.
        if (f <= n) {
            resultado = f < n;
            ExibeMensagemNossoNumero(texto(porBanco ? "A faixa de nosso-número acabou!"
                                                    : "A faixa de nosso-número da conta corrente " + conta + " acabou!"),
                                     SeqNumeroConta);
        } else if (f <= atual + q.FieldByName("QUANTIDADE_RESTA_MSG")->AsFloat() && q.FieldByName("FLAG_MENSAGEM")->AsInteger() == 1) {
            // With a limit of 1000 and QUANTIDADE_RESTA_MSG at 50, this warning starts at a
            // counter of 950.
            ExibeMensagemNossoNumero(texto(porBanco ? "A faixa de nosso-número atual está acabando!!"
                                                    : "A faixa de nosso-número atual da conta corrente " + conta + " está acabando!!"),
                                     SeqNumeroConta);
        }
    } catch (const EAbort&) {
        // EAbort is a kind of Exception, so it has to be caught first to reach the caller instead
        // of becoming an error window.
        throw;
    } catch (const Exception& e) {
        // The issuing goes on, but the user learns the range could not be checked.
        vs::banking::Erro("Não foi possível verificar a faixa de nosso-número: " + e.Message);
    }
    return resultado;
}
