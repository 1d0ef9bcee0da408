// The homologation check of an account's boleto settings: while the account is in homologation
// the key of its settings (58 fields joined by "|") is stored scrambled; once homologated,
// every check compares the current key field by field and records each difference in
// kodru_fin.divergencia_homologacao_boleto.
#pragma once

#include <string>
#include <vector>

#include "platform/data/DB.h"
#include "platform/rtl/Variant.h"

struct THomologacaoBoleto {
    double Id_homologacao_boleto = 0;
    Variant Homologado;
    std::string Chave_boleto, Data_chave_boleto, Usuario_chave_boleto, Versao_chave_boleto, Descricao_conta;
    double Sequencial_titulo_receber = 0, Id_especie_cobranca = 0, sequencial_conta_corrente = 0;
};
extern THomologacaoBoleto HomologacaoBoletoAtual;

// What the check reads of the issuing form: its boleto row, financial and sales parameters and
// the three texts it fills for the row's account.
struct TDadosHomologacao {
    TDataSet* Boleto = nullptr;
    TDataSet* ParametrosFinanceiro = nullptr;
    TDataSet* Parametros = nullptr;
    std::string ObservacaoBoleto, PostoAgencia, DadosAgenciaBoleto;  // the last: six values joined by "|"
};

// The labels of the key's 58 fields, in order.
const std::vector<std::string>& RotulosChaveHomologacao();
std::string MontaChaveHomologacaoBoleto(TDataSet* Boleto, TDataSet* ParametrosFinanceiro, TDataSet* Parametros,
                                        const std::string& Observacao, const std::string& PostoAgencia,
                                        const std::string& DadosAgencia);
void ValidaHomologacaoBoleto(const TDadosHomologacao& F);
bool ExisteDivergenciaHomologacao();
void CarregaHomologacaoBoleto(THomologacaoBoleto& H, double Especie, double Conta);
void GravaChaveHomologacao(const std::string& ChaveEmbaralhada);
void ComparaChaveHomologacao(const std::string& ChaveAtual);
void ComparaCamposChaveHomologacao(const std::vector<std::string>& Gravados, const std::vector<std::string>& Atuais);
void RegistraDivergenciaHomologacao(const std::string& Campo, const std::string& Antigo, const std::string& Novo);
void LimpaDivergenciasHomologacao();
void LimpaHomologacaoBoleto();
