#pragma once
// U_KODRU: the global database helpers every screen calls. Each routine opens its own query
// on the alias "Data_Base", runs one statement and frees the query (also when it fails);
// database errors reach the caller unchanged unless a routine says otherwise.
//
// Table, column and key names given as arguments become part of the statement's text, so
// they are checked first: a name (schema-qualified, quoted or not), for tables a comma list
// of names with aliases, for columns also a plain expression of names, numbers, quoted texts,
// operators and function calls ("NVL(DEVOLUCAO,0)"). Anything else (a second statement, a
// comment, a subquery) raises EDatabaseError before the database is reached. Values always
// travel as bound parameters. An extra condition (Condicao) is a fragment written by the
// program; it may not end the statement or open a comment.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"

// The outcome of one e-document operation.
struct TRetornoManager {
    double id_documento = 0;
    std::string recibo;
    std::string protocolo;
    std::string chaveAcesso;
    std::string digitoChaveAcesso;
    std::string formaEmissao;
    std::string modeloDocumento;
    std::string codigoRetorno;
    std::string descricaoRetorno;
    std::string situacao;
    std::string descricaoSituacao;
    std::string eMailEnviado;
    std::string destinatariosEmail;
    std::string descricaoFormaEmissao;
    std::string dataCancelamento;
    std::string dataAutorizacao;
    std::string numero_documento;
    std::string serie_documento;
    std::string protocoloCancelamento;
    std::string xmlDestinatario;
    std::string dataEncerramento;
    std::string protocoloEncerramento;
    std::string retorno_completo;
    bool EPEC = false;
    TStringList* XML = nullptr;  // not owned: whoever fills the record owns the list
};

using TArrayRetornoSefaz = std::vector<TRetornoManager>;

// The return of a batch receipt.
struct TRetornoRecibo {
    std::string nRec;
    std::string cStat;
    std::string xMotivo;
    std::string cUF;
    std::string dhRecbto;
    TArrayRetornoSefaz protNFe;
};

// False at load; set by the creation of any list base form, never cleared. The audit log is
// written only while it is set.
extern bool AuditoriaLiberada;

// ---------------------------------------------------------------- look-ups and settings

// "SELECT Coluna FROM Tabela WHERE CampoChave = :1" [+ "AND (Condicao)"], the key bound as its
// text form; the first column of the first row, or Null.
Variant BuscaValor(const std::string& Tabela, const std::string& Coluna, const std::string& CampoChave,
                   const std::string& Condicao, const Variant& Valor);
// The same with a column list and the key bound as it is: one input-output parameter per
// column, named after it, of its type, holding its value as text ("" for Null); nothing
// (nullptr) without a row.
std::unique_ptr<TParams> BuscaRegistro(const std::string& Tabela, const std::string& Campos,
                                       const std::string& CampoChave, const std::string& Condicao,
                                       const Variant& Valor);
Variant ValorConfiguracao(const std::string& Coluna);  // of KODRU.CONFIG_KODRU; Null when empty

struct TLidosCatalogo;

// While one lives on this thread, BuscaValor and ValorConfiguracao read each value of the
// settings and of the catalogues a run of steps never writes (entry categories, document
// models, operations, tax situations, companies, states, entities) once; a statement of the
// run that writes one of them has everything read again. For a run without the user in between.
class TLeituraUnicaCatalogos {
public:
    TLeituraUnicaCatalogos();
    ~TLeituraUnicaCatalogos();
    TLeituraUnicaCatalogos(const TLeituraUnicaCatalogos&) = delete;
    TLeituraUnicaCatalogos& operator=(const TLeituraUnicaCatalogos&) = delete;

private:
    std::unique_ptr<TLidosCatalogo> proprios_;  // none inside another run
    void (*ganchoAntes_)(const std::string&, std::size_t) = nullptr;  // the statement hook set before
};

// While a run lives, the same mark twice means no query of this thread executed a statement in
// between and no screen was shown in the middle of the run (a row read in between stands as it
// was read, but for other sessions' writes); outside a run two marks always differ.
unsigned long long MarcaComandos();

// While one lives, a screen shown in the middle of a run (where the user acts) reads the
// catalogues as outside any run; after it the run reads them again.
class TPausaLeituraUnica {
public:
    TPausaLeituraUnica();
    ~TPausaLeituraUnica();
    TPausaLeituraUnica(const TPausaLeituraUnica&) = delete;
    TPausaLeituraUnica& operator=(const TPausaLeituraUnica&) = delete;

private:
    TLidosCatalogo* guardados_ = nullptr;
    void (*gancho_)(const std::string&, std::size_t) = nullptr;
};

// Columns of a catalogue's row by its key (without a key column, the table's one row), in the
// order asked; empty without a row. While a TLeituraUnicaCatalogos lives the whole row is read
// once per key and serves every column asked of it; a write of the table from this session in
// the meantime has it read again.
std::vector<Variant> CamposCatalogo(const std::string& Tabela, const std::string& ColunaChave, const Variant& Chave,
                                    std::initializer_list<std::string_view> Colunas);

// The first row of a catalogue statement with one key (empty without a row), through a query
// of its own bound by Liga; read once per Chave while a TLeituraUnicaCatalogos lives. Tabela is
// a catalogue, or KODRU_MAT.FORNECEDOR, KODRU_VEN.PROPRIEDADE_RURAL or KODRU_NFE.PARAMETROS,
// whose writes in the run have it read again as well; a statement reads only such tables (or
// views over them).
std::vector<Variant> LinhaCatalogo(const std::string& Tabela, const std::string& Sql, const std::string& Chave,
                                   const std::function<void(TQuery&)>& Liga);
// What cannot change while one session of the ERP database lasts (its user, what a package
// answers from its own code): the row `Le` gives, read once per Chave for the session of
// "Data_Base"; a new session (another login, a connection made again) reads it anew.
std::vector<Variant> LinhaDaSessao(const std::string& Chave, const std::function<std::vector<Variant>()>& Le);
double ProximaSequencia(const std::string& Sequencia);  // "Sequence X não existe!" on any failure
// The same, the statement run by `Le` (a kept query, say), which gives the value it reads.
double ProximaSequencia(const std::string& Sequencia, const std::function<double(const std::string& Sql)>& Le);
TDateTime DataHoraServidor();                           // the database's SYSDATE
// A new query without owner on "data_base", with the text, opened; also stored in Consulta.
// The caller frees it (Free()); a failing open frees it and raises.
TQuery* AbreConsulta(TQuery*& Consulta, const std::string& SQL);
int EntidadeAtiva(double id_entidade);  // `ativa` of KODRU_VEN.ENTIDADE; 0 when none
std::string RamoAtividadeEmpresa(double codigo_empresa);
std::string RegiaoUFCliente(double codigo_cliente);
std::string CodigoClienteInstalacao();

// ---------------------------------------------------------------- user, company and machine

std::string UsuarioAtual();
int CodigoUsuarioAtual();
Variant EmpresaAtual();  // the session's company (KODRU.PKG_KODRU.Get_Empresa)
std::string NomeEmpresa(double Codigo);  // "<Todas>" for 0 or less; upper case
// The company's logo as stored (image file bytes); empty when there is none or on any failure.
TBytes LogotipoEmpresa();
std::string NomeMaquinaCliente();

// ---------------------------------------------------------------- key lists, audit, errors

void LimpaClausulaIn(int Chave);
// Numbers go to NUMERO, dates to DATA, texts to CARACTER; any other value raises
// "Tipo de dado inválido!" and inserts nothing.
void InsereClausulaIn(int Chave, const Variant& Valor);
void RegistraLogAuditoria(const std::string& Log, const std::string& Acao, const std::string& Tela);
std::string TraduzMensagemErro(const std::string& Mensagem);
// Reads and deletes the host's "*BDE*" session rows; Texto gets one "NAME=value" line each.
void CarregaParametrosSessao(std::string& Texto);

// ---------------------------------------------------------------- SQL and text helpers

// Switches the named optional fragments: inactive "/*N(R) ... N(R)*/" (colons doubled),
// active "/*N(I)*/ ... /*N(F)*/".
void AlternaTrechoSQL(TQuery& Consulta, const std::vector<std::string>& Nomes, bool Ativar);
// Whether Trim(Linhas.Text()) is empty (no lines, or blank lines under a blank line break),
// told from the lines without joining them into the text.
bool TextoEmBranco(const TStringList& Linhas);
std::string SubstituiTexto(const std::string& Texto, const std::string& Antigo, const std::string& Novo);
void SubstituiTextoSQL(TQuery& Consulta, const std::string& Antigo, const std::string& Novo);
std::string JuntaLinhas(const std::string& Texto);
std::vector<std::string> DivideTexto(const std::string& Texto, const std::string& Separadores);
Variant IIf(const Variant& Condicao, const Variant& ValorVerdadeiro, const Variant& ValorFalso);
std::string NomeMes(int Mes);  // 1 to 12; EArgumentException otherwise
// Reopens the dataset and returns to the row it was on, when that row still exists.
void AtualizaMantendoPosicao(TDataSet& DataSet, const std::string& CampoChave);
