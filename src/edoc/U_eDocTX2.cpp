/*
 * Builds and edits the line lists that make up a TX2 text and stores the finished text of an NF-e.
 * Query rows become field lines, optionally bracketed as parts; the batch wrappers copy whole
 * documents behind their header lines; the text function joins everything at the end. The lookup
 * and removal functions work on the same lists and see only lines that hold an equals sign.
 */
#include "src/edoc/U_eDocTX2.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"

namespace {

// A line break inside a value would start a new TX2 line, so CR, LF and CR LF each become one
// space and the pieces are trimmed: "Rua A \r\n Casa 2" gives "Rua A Casa 2".
std::string Achata(const std::string& valor) {
    std::string out;
    size_t i = 0;
    // The bound includes size() so that an empty value or a trailing break gets one more pass; it
    // adds just a space, which the last Trim removes.
    while (i <= valor.size()) {
        size_t fim = valor.find_first_of("\r\n", i);
        if (fim == std::string::npos) fim = valor.size();
        out += Trim(valor.substr(i, fim - i)) + " ";
        if (fim < valor.size() && valor[fim] == '\r' && fim + 1 < valor.size() && valor[fim + 1] == '\n') ++fim;
        i = fim + 1;
    }
    return Trim(out);
}

// A line without an equals sign gives its whole text, so the callers test for the sign themselves
// and a command line is not mistaken for a field.
std::string Nome(const std::string& linha) {
    size_t p = linha.find('=');
    return AnsiUpperCase(p == std::string::npos ? linha : linha.substr(0, p));
}

}  // namespace

void escreverCamposTX2(TStringList& lista, TDataSet& consulta) {
    const int n = consulta.FieldCount();
    // The last column is the row key, so a single column leaves nothing to write.
    if (n < 2) return;
    for (int i = 0; i < n - 1; ++i) {
        TField* f = consulta.Fields.Fields(i);
        if (f->IsNull()) continue;
        lista.Add(f->FieldName + "=" + Achata(f->AsString()));
    }
}

void escreverParteTX2(TStringList& lista, TDataSet& consulta, const std::string& grupo) {
    for (consulta.First(); !consulta.Eof(); consulta.Next()) {
        lista.Add("INCLUIRPARTE=" + grupo);
        escreverCamposTX2(lista, consulta);
        lista.Add("SALVARPARTE=" + grupo);
    }
}

std::string textoTX2(const TStringList& lista) {
    std::string out;
    for (int i = 0; i < lista.Count(); ++i) out += lista[i] + "\r\n";
    return out;
}

TStringList loteTX2(double numeroLote, const std::vector<const TStringList*>& documentos) {
    TStringList l;
    l.Add("NumLote=" + FormatFloat("0", numeroLote));
    l.Add("Formato=tx2");
    for (const TStringList* d : documentos) l.AddStrings(*d);
    return l;
}

TStringList envioUnicoTX2(double numeroLote, const TStringList& documento) {
    TStringList l = loteTX2(numeroLote, {&documento});
    l.Add("ignorarmodo=true");
    return l;
}

// The constant `chave` column is last because escreverCamposTX2 drops the last column.
const char* const Q_Parte_YB =
    "SELECT :CNPJ_INTERMED CNPJ_YB02, :ID_PERFIL idCadIntTran_YB03, 1 chave FROM DUAL WHERE :ENVIOU_B25C = '1'";

double proximoLoteTX2() { return ProximaSequencia("kodru_nfe.sq_numero_lote"); }

void gravarTX2NFe(const TNFe& nota) {
    try {
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText("UPDATE KODRU_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :tx2 WHERE ID_NOTA_FISCAL = :id_nota");
        q->ParamByName("tx2")->SetAsMemo(textoTX2(nota.NFe));
        q->ParamByName("id_nota")->SetAsInteger(nota.id_nota);
        q->ExecSQL();
    } catch (const std::exception&) {
        // The send goes on without a stored text.
    }
}

bool valorLinhaTX2(const TStringList& lista, const std::string& N, std::string& Valor) {
    const std::string alvo = AnsiUpperCase(N);
    for (int i = 0; i < lista.Count(); ++i)
        if (Nome(lista[i]) == alvo && lista[i].find('=') != std::string::npos) {
            // Cut at the first equals sign, so "xObs=a=b" gives "a=b". When no line matches, Valor
            // keeps what it held.
            Valor = lista[i].substr(lista[i].find('=') + 1);
            return true;
        }
    return false;
}

void removerLinhaTX2(TStringList& lista, const std::string& N) {
    const std::string alvo = AnsiUpperCase(N);
    // Runs backwards because Delete shifts the lines after it, and a forward loop would skip one.
    for (int i = lista.Count() - 1; i >= 0; --i)
        if (lista[i].find('=') != std::string::npos && Nome(lista[i]) == alvo) lista.Delete(i);
}
