// TF_eDocImpressaoBoleto: turns the receivable titles of outbound invoices into boletos. For each
// title it reuses the stored boleto or generates one (our-number, kit title, Pix location, PDF),
// stores it, queues its e-mail, and at the end merges the run's boletos into one PDF that it
// opens or prints. Callers create it, call its routines without showing it and free it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/print/Report.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Buttons.h"
#include "src/banking/BoletoCobranca.h"
#include "src/core/C_Filter.h"

enum TOperacaoBoleto { opEnviar, opReenviar, opVisualizar };

// What the issuing asks of an open e-document manager screen.
struct TTelaEdocBoleto {
    bool Existe = false;       // the global instance exists
    bool Visivel = false;      // and is showing
    bool AbaNFe = false;       // its NF-e tab is the active one
    bool AbaNFSe = false;      // its NFS-e tab is the active one
    bool AbaNFeVisivel = false;  // its NF-e tab is visible
    std::function<void(const std::string& Texto, TColor Cor)> Log;
};
TTelaEdocBoleto TelaEdocBoleto();        // F_eDoc
TTelaEdocBoleto TelaEdocNativoBoleto();  // F_eDoc_Nativo

class TCobreBemXContaCorrente;

class TF_eDocImpressaoBoleto : public TFilter {
public:
    explicit TF_eDocImpressaoBoleto(TComponent* AOwner);
    ~TF_eDocImpressaoBoleto() override;

    TSpeedButton* B_ImpressaoLaser;
    TSpeedButton* b_Sair;
    TQuery* Q_Impressao_Boleto_Laser;
    TQuery* Q_Impressao_Boleto_Avulsa_Laser;
    TQuery* Q_Parametros;
    TQuery* Q_ParametrosFinanceiro;
    TQuery* Q_DadosCedente;
    TQuery* Q_AgenciaBoleto;
    TQuery* Q_ParametrosCobranca;
    TQuery* Q_Observacao_Banco;
    TQuery* qryDadosEmail;
    TQuery* qryEntidade;
    std::unique_ptr<TBoletoTitulo> BoletoLayout;
    // The standard duplicata of the invoices of list 8 (the managers preview it).
    TQuery* Q_Duplicata;
    TBandReport* ppRpDuplicata;
    TReportImage* ppImageLogo;

    // ---- set by the callers
    int EnviaBoletoApenasSeNaoExistir() const { return FEnviaBoletoApenasSeNaoExistir; }
    void SetEnviaBoletoApenasSeNaoExistir(int v) { FEnviaBoletoApenasSeNaoExistir = v; }
    int Imprimir = 1;
    int Faturamento = 0;
    double ID_SERASA_PEFIN_ITEM = 0;
    bool ImpressaoBoletoPelaTelaTituloReceber = false;
    bool VDivergenciaHomologacao = false;
    std::string V_PostoAgencia, V_DadosAgenciaBoleto, V_ObservacaoBoleto;

    // ---- the runs
    bool GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel, bool SomenteGerado);
    bool GerarBoleto(const std::string& Origem, const std::string& Operacao, int OpcaoValor, TDateTime DataBase,
                     const std::string& Justificativa, bool regerar, bool Enviar, bool SomenteLinhaDigitavel,
                     bool SomenteGerado);
    // The title's newest stored boleto written to the temporary folder; "" when none or on failure.
    std::string carregarBoleto(const Variant& SequencialTitulo);
    bool ImprimeBoletoGerado(const Variant& SequencialTitulo, bool Visualizar);
    bool ImprimeBoletosGerados(const TStringList& Boletos);
    bool ExisteBoletoGerado(const Variant& SequencialTitulo);
    std::string GeraNossoNumero(const Variant& SequencialTitulo);
    void GravaBoletoGerado(const Variant& SequencialTitulo, const std::string& Arquivo, double Valor,
                           const std::string& Justificativa, const std::string& Origem,
                           const std::vector<std::string>& Linhas, const std::string& LinhaDigitavel,
                           const TQrCodePIX& Pix, const std::string& ChavePix, const std::string& MensagemCompleta);

    // ---- e-mail notice
    bool GerarNotificacaoEnvioBoleto(const Variant& SequencialTitulo, const std::string& Caminho, bool Enviar);
    bool GerarNotificacaoEnvioBoleto(const Variant& SequencialTitulo, bool Enviar);
    std::string EmailsFinanceirosEntidade(const Variant& IdEntidade);

    // ---- instruction texts (current row of the issuing query)
    // The observation of the title's bank or account with its placeholders filled; raw gets the
    // text as configured. Sets ObservacaoValorAbatimento.
    std::string ObservacaoTitulo(int OpcaoValor, std::string* Bruta = nullptr, int* PadraoVariaveis = nullptr);
    std::string SubstituiVariaveisObservacao(const std::string& Texto, int OpcaoValor, int PadraoVariaveis);
    // The kit title's instruction list and document kind; Direta leaves out the protest lines of
    // METODO_B and the updated-value sentences.
    void MontaInstrucoes(TBoletoTitulo& T, int OpcaoValor, bool Direta = false);
    // The eight stored instruction lines (at most 70 characters each).
    std::vector<std::string> LinhasInstrucao(const TBoletoTitulo& T) const;

    // ---- title filling (current row of the issuing query); false when the title was printed
    // by the COM boleto component instead.
    bool PreencheTitulo(int OpcaoValor, bool Direta = false);
    bool FalhaPix = false;
    TQrCodePIX PixGerado;
    std::string ChavePixGerada;

    // ---- COM boleto component
    void ImprimeBoletoCobreBemX();
    // The component's account as the last COM print set it up (null before one).
    const TCobreBemXContaCorrente* ContaCobreBemX() const { return CobreBemX.get(); }
    void ConfiguraContaCobreBemX();
    void PreencheDocumentoCobreBemX();

    // Reopens the duplicata query (from the calling screen's data text when given) and, when it
    // has rows, previews the duplicatas; false when there was none.
    bool ImprimeDuplicatas(const std::string& sql_impressao_duplicata = {});

    void B_ImpressaoLaserClick(TObject* Sender);
    void b_SairClick(TObject* Sender);

    // The query variant of the run: the invoice variant when a manager shows an NF-e tab.
    const std::string& SqlBoletoLaser() const { return sql_boleto_laser; }
    const std::string& SqlBoletoAvulso() const { return sql_boleto_avulso; }

private:
    int FEnviaBoletoApenasSeNaoExistir = 0;
    std::string NumeroBoletoTitulo;
    Variant Seq_Titulo, Codigo_Banco, Banco_Correspondente, conta_correspondente;
    Variant banco_NN, sequencial_conta;
    std::string Metodo_Faturamento, Calculo_Mora, Calculo_Multa;
    bool ObservacaoValorAbatimento = false;
    std::string ObservacaoAtual;  // the current title's filled observation
    std::string CaminhoExe;
    std::unique_ptr<TCobreBemXContaCorrente> CobreBemX;
    std::string sql_boleto_laser, sql_boleto_avulso;

    void Recusa(const std::string& Texto);
    void CriaRelatorioDuplicata();
    void AbreConsultaBoletos(bool Avulso, const std::string& Criterio, const std::string& OrdemPor, int OpcaoValor,
                             TDateTime DataBase);
    void AbreParametrosDaRun();
    void ConfereBancoEConta();
    void GeraUmBoleto(const std::string& Origem, int OpcaoValor, const std::string& Justificativa, bool Enviar,
                      bool& ImprimeFinal, bool& Resultado, TStringList& ListaImpressao, bool Marcado);
    TField* F(const std::string& Nome) const { return Q_Impressao_Boleto_Laser->FieldByName(Nome); }
    std::string S(const std::string& Nome) const;
    double N(const std::string& Nome) const;
    bool Nulo(const std::string& Nome) const { return F(Nome)->IsNull() || S(Nome).empty(); }
};

extern TF_eDocImpressaoBoleto* F_eDocImpressaoBoleto;

// The eight stored lines of an observation text: each the text up to its next full stop,
// trimmed and cut to 70 characters; none left after the last full stop.
std::vector<std::string> LinhasObservacaoBoleto(const std::string& Observacao);
