#include "src/banking/U_EdocBoletosServico.h"

#include <memory>

#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_eDoc_MensagemBoleto.h"
#include "src/banking/U_PlugBoleto.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/edoc/U_eDocDocumentos.h"

void RegistraBoletosServicoEdoc() {
    TBoletosEdoc b;
    b.Incluir = [](TDataSet* titulos, TDataSet* observacao, TRichEdit* log) {
        IncluiBoletosPlugBoleto(titulos, observacao, log);
    };
    b.ConsultarImprimir = [](TDataSet* solicitados, TRichEdit* log, int) {
        ConsultaBoletosPlugBoleto(solicitados, "GESTAO_VENDAS", "E-DOC", "", log);
        // the issuing form is freed whatever happens
        std::unique_ptr<TF_eDocImpressaoBoleto, TComponentFree> f(new TF_eDocImpressaoBoleto(nullptr));
        f->SetEnviaBoletoApenasSeNaoExistir(0);
        struct Fecha {
            TF_eDocImpressaoBoleto* f;
            ~Fecha() { FechaQueries(f); }
        } fecha{f.get()};
        TStringList arquivos;
        for (solicitados->First(); !solicitados->Eof(); solicitados->Next()) {
            const std::string a = f->carregarBoleto(solicitados->FieldByName("SEQUENCIAL_TITULO_RECEBER")->Value());
            if (!a.empty()) arquivos.Add(a);
        }
        if (arquivos.Count() > 0) f->ImprimeBoletosGerados(arquivos);
    };
    b.Gerar = [](const TGeracaoBoletoEdoc& g) {
        std::unique_ptr<TF_eDocImpressaoBoleto, TComponentFree> f(new TF_eDocImpressaoBoleto(nullptr));
        F_eDocImpressaoBoleto = f.get();
        struct Fecha {
            TF_eDocImpressaoBoleto* f;
            ~Fecha() {
                FechaQueries(f);
                if (F_eDocImpressaoBoleto == f) F_eDocImpressaoBoleto = nullptr;
            }
        } fecha{f.get()};
        f->SetEnviaBoletoApenasSeNaoExistir(g.EnviaBoletoApenasSeNaoExistir ? 1 : 0);
        const TOperacaoBoleto op = g.Operacao == 2 ? opVisualizar : g.Operacao == 1 ? opReenviar : opEnviar;
        return f->GerenciarGeracaoBoleto(op, g.Enviar, g.SomenteLinhaDigitavel, g.SomenteGerado);
    };
    b.Duplicatas = [](const std::string& sql) {
        std::unique_ptr<TF_eDocImpressaoBoleto, TComponentFree> f(new TF_eDocImpressaoBoleto(nullptr));
        f->ImprimeDuplicatas(sql);
    };
    b.PerguntaPendentes = [] { return ConfirmaMensagemBoleto(); };
    RegistraBoletosEdoc(std::move(b));
}
