// The CT-e contract ICTe: what it registers, the requests it writes and the replies it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "platform/net/SoapEnvelope.h"
#include "src/soap_contracts/SoapContracts.h"
#include "src/soap_contracts/WSCTe.h"
#include "tests/src/soap_contracts/ContractTestSupport.h"

using namespace vs::soap;

namespace {

using namespace contract_test;

using CTeContract = TContractTest<WSCTe>;

// Takes ownership of the record and returns it as the first positional argument. Callers append
// the remaining arguments in the order the operation declares its parameters.
std::vector<TSoapValue> One(std::unique_ptr<TRemotable> r) {
  std::vector<TSoapValue> v;
  v.push_back(TSoapValue::Record(std::move(r)));
  return v;
}

}  // namespace

// ---------------------------------------------------------------- what is registered

TEST_F(CTeContract, DeclaresAndRegistersTheStatedNumberOfTypes) {
  // These totals tie in with the other checks: the 110 parameter entries are the 68 parameters
  // plus one result for each of the 42 operations, both counted again in the port type test.
  // Adding a type or an operation therefore means changing several numbers together.
  const auto& n = C().Counts();
  EXPECT_EQ(n.Records, 119);
  EXPECT_EQ(n.ElementClasses, 119);
  EXPECT_EQ(n.Lists, 49);
  EXPECT_EQ(n.Enums, 62);
  EXPECT_EQ(n.ItemNames, 53);
  EXPECT_EQ(n.Operations, 42);
  EXPECT_EQ(n.ParamEntries, 110);

  const auto entries = RemClassRegistry().Entries("WSCTe");
  // 349 is 119 records + 119 element classes + 49 lists + 62 enumerations. The 53 item names are
  // held inside entries and add none of their own. The check is fatal because front() and back()
  // below need a filled list.
  ASSERT_EQ(entries.size(), 349u);
  int classes = 0;
  size_t itemNames = 0;
  std::set<std::string> renamedElements, renamedOthers;
  for (const auto* e : entries) {
    itemNames += e->PropNames.size();
    if (e->IsClass) {
      ++classes;
      // Info is read as a TRecordType for class entries alone, so the cast has to stay inside this
      // branch. Requiring a Base limits the set to classes derived from another one.
      if (static_cast<const TRecordType*>(e->Info)->Base && !e->ExtName.empty()) renamedElements.insert(e->Name);
    } else if (!e->ExtName.empty()) {
      // Keeps the pair of registered and external name, since for lists and enumerations the test
      // also fixes which XML name the numbered type stands for.
      renamedOthers.insert(e->Name + "=" + e->ExtName);
    }
  }
  EXPECT_EQ(classes, 238);
  EXPECT_EQ(itemNames, 53u);
  // Comparing whole sets catches an unexpected renamed class as well as a missing one, whatever
  // the registration order.
  EXPECT_EQ(renamedElements,
            (std::set<std::string>{"CTe2", "CTeComplementar2", "Observacao2", "Motorista2", "CentroResultado2"}));
  EXPECT_EQ(renamedOthers, (std::set<std::string>{"UnidadeMedida2=UnidadeMedida", "ArrayOfCTe2=ArrayOfCTe",
                                                  "ArrayOfMotorista2=ArrayOfMotorista",
                                                  "ArrayOfObservacao2=ArrayOfObservacao"}));
  // The sets above ignore order, so the first and last entries are checked to pin the ends of the
  // registration sequence.
  EXPECT_EQ(entries.front()->Name, "ArrayOfCTeAnterior");
  EXPECT_EQ(entries.back()->Name, "Componente");
}

TEST_F(CTeContract, RegistersThePortTypeWithItsOperationsAndParameters) {
  const auto* e = InvRegistry().FindInterface("ICTe");
  // Fatal, because e is dereferenced from here on.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Guid, "{34419398-8DEB-8BCA-3692-08ABF2F5E622}");
  EXPECT_EQ(e->Namespace, kTns);
  // Equality, not a bit test: the document option must be the sole one set.
  EXPECT_EQ(e->InvokeOptions, static_cast<uint32_t>(ioDocument));
  EXPECT_EQ(InvRegistry().GetActionURIOfMethod(ICTe(), "BuscarCTes"), "http://tempuri.org/ICTe/BuscarCTes");
  ASSERT_EQ(ICTe().Methods.size(), 42u);
  // These two operation names differ by a single letter, CTes against CTe. Fixing the position of
  // each keeps one from being dropped or swapped for the other unnoticed.
  EXPECT_EQ(ICTe().Methods[30].Name, "IntegrarDadosCTesAnteriores");
  EXPECT_EQ(ICTe().Methods[39].Name, "IntegrarDadosCTeAnteriores");
  ASSERT_EQ(e->Methods.size(), 42u);

  int params = 0, options0 = 0, emptyAttr = 0, enums = 0;
  std::map<std::string, int> results;
  const std::string enumNs = "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Enumeradores\"]";
  for (const auto& m : e->Methods) {
    EXPECT_EQ(m.Options, 5u);
    // The result is stored as the last parameter entry, named after the operation, for example
    // BuscarCTesResult. The loops over parameters rely on this position.
    EXPECT_EQ(m.Params.back().InternalName, m.InternalName + "Result");
    EXPECT_EQ(m.Params.back().AttrText, "[Namespace=\"" + kDc + "VIZ.WebService\"]");
    // Stopping one short of the end leaves out the result entry, so the counters cover just the
    // parameters a caller passes.
    for (size_t i = 0; i + 1 < m.Params.size(); ++i) {
      ++params;
      // Each comparison yields 0 or 1, so adding it counts the matches.
      options0 += m.Params[i].Options == 0;
      emptyAttr += m.Params[i].AttrText.empty();
      enums += m.Params[i].AttrText == enumNs;
    }
    // The result type comes from the contract description, while the loop walks the registry
    // entries, so the name has to exist on both sides.
    ++results[ICTe().FindMethod(m.InternalName)->Result->Name];
  }
  EXPECT_EQ(params, 68);
  EXPECT_EQ(options0, 13);  // the twelve tipoDocumentoRetorno and the file
  EXPECT_EQ(enums, 12);
  EXPECT_EQ(emptyAttr, 37);
  // Checked before the lookups below, because operator[] on a map inserts a missing key and would
  // raise the size.
  EXPECT_EQ(results.size(), 14u);
  // The four named types cover 20 + 8 + 2 + 2 = 32 of the 42 operations. Ten types remain for the
  // other ten operations, so each of those is returned exactly once.
  EXPECT_EQ(results["RetornoOfboolean2"], 20);
  EXPECT_EQ(results["RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"], 8);
  EXPECT_EQ(results["RetornoOfPaginacaoOfint51p1vPsU2"], 2);
  EXPECT_EQ(results["RetornoOfCTepIzbOyUQ2"], 2);

  struct TCase {
    const char* op;
    const char* entries;
  };
  // Names are listed in declaration order, which is also the order of the positional arguments in
  // a request. The last case has no parameters, so its registry entry holds nothing but the result
  // and the expected list is empty.
  const TCase cases[] = {
      {"QuitarTituloCTe", "dataPagamento observacao"},
      {"AnularCTe", "dataEventoDesacordo cnpjTomador observacaoCTeAnulacao observacaoCTeSustituicao"},
      {"BuscarCTesComplementaresAguardandoIntegracao", "tipoDocumentoRetorno codificarUTF8"},
      {"EnviarCTe", "cte"},
      {"ReemitirCTesRejeitados", ""},
  };
  for (const auto& c : cases) {
    const auto* m = InvRegistry().FindMethodEntry(ICTe(), c.op);
    ASSERT_NE(m, nullptr) << c.op;
    std::vector<std::string> got;
    for (size_t i = 0; i + 1 < m->Params.size(); ++i) got.push_back(m->Params[i].InternalName);
    EXPECT_EQ(got, Words(c.entries)) << c.op;
  }
  auto attr = [](const char* op, const char* p) { return InvRegistry().GetParamInfo(ICTe(), op, p); };
  // A plain boolean carries option 4 and no attribute text, unlike the tipoDocumentoRetorno beside
  // it, which is among the parameters counted above with option 0.
  EXPECT_EQ(attr("BuscarCTesComplementaresAguardandoIntegracao", "codificarUTF8").Options, 4u);
  EXPECT_EQ(attr("BuscarCTesComplementaresAguardandoIntegracao", "codificarUTF8").AttrText, "");
  // A list parameter names its item element after the namespace, in one bracketed text. The item
  // name need not match the parameter: TokensXMLCtes holds TokenCte items.
  EXPECT_EQ(attr("IntegrarDadosCTesAnteriores", "Ctes").AttrText,
            "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.CTe\", ArrayItemName=\"CTe\"]");
  EXPECT_EQ(attr("IntegrarCTesAnteriores", "TokensXMLCtes").AttrText,
            "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.CTe\", ArrayItemName=\"TokenCte\"]");
  // A record parameter states just the namespace, since it has no items to name.
  EXPECT_EQ(attr("RetornarIntegracaoPagamento", "retornoIntegracaoPagamento").AttrText,
            "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Escrituracao\"]");
  EXPECT_EQ(attr("EnviarArquivoXMLCTe", "arquivo").AttrText, "[Namespace=\"http://schemas.microsoft.com/Message\"]");
}

TEST_F(CTeContract, RecordsCarryTheStatedMembersAndFlags) {
  // Walks the records of the module and returns the number of members together with the value
  // members that may be nil, which are compared with the stated list below.
  const auto members = CheckRecordMembers("WSCTe");
  EXPECT_EQ(members.count, 1058);
  // Entries have the form Record.Member and are separated by blanks. The adjacent literals join
  // into one string, so each piece but the last must end with a blank, or two names would merge
  // into one.
  const auto stated = Words(
      "CCe2.DataEmissao CCe2.DataRetornoSefaz Faturas2.DataEmissaoFatura Faturas2.SituacaoFatura "
      "CTeFatura2.DataEmissaoFatura CTeFatura2.SituacaoFatura Porto2.DiasAntesDoPodParaEnvioDaDocumentacao "
      "DivisaoCapacidadeModeloVeicular2.Coluna DivisaoCapacidadeModeloVeicular2.Piso "
      "DadosAverbacao2.DataRetorno DadosAverbacao2.Percentual ApoliceSeguro2.DataUltimoAlerta "
      "ProdutoPerigoso2.QuantidadeTotal ProdutoPerigoso2.UnidadeDeMedida "
      "ModalDutoviario2.DataFimPrestacaoServico ModalDutoviario2.DataInicioPrestacaoServico "
      "ModalDutoviario2.ValorTarifa ModalAereo2.NumeroMinuta ModalAereo2.NumeroOperacionalConhecimentoAereo "
      "ModalAereo2.ValorTarifa Empresa2.Ativo Pessoa2.ExigeAgendamento Pessoa2.GerarCIOT Pessoa2.IndicadorIE "
      "Pessoa2.NaoEObrigatorioInformarNfeNaColeta Pessoa2.NaoExigePreenchimentoDeChecklistEntrega "
      "Pessoa2.TipoFavorecidoCIOT Pessoa2.TipoPagamentoCIOT Motorista4.Ativo Motorista4.Escolaridade "
      "Motorista4.EstadoCivil Motorista4.OrgaoEmissorRG CTe3.DataCancelamento CTe3.IndicadorIETomador "
      "ModalAquaviario2.ValorAdicionalAfrmm ModalAquaviario2.ValorPrestacaoAfrmm "
      "ModalFerroviario2.FerroviaEmitente ModalFerroviario2.ResponsavelFaturamento "
      "ModalMultimodal2.IndicadorNegociavel Veiculo2.PossuiTagValePedagio Veiculo2.TipoTagValePedagio");
  // Converted to a set, so the order of the stated list is free, but one name too many or too few
  // fails the test.
  EXPECT_EQ(members.nillableValues, std::set<std::string>(stated.begin(), stated.end()));

  struct TCase {
    const char* record;
    std::map<std::string, int> kinds;
  };
  // Each map must be complete, because a kind that is not listed makes the comparison fail. The
  // counts add up to the size of the record: 5 members for Motorista3 and 30 for Motorista4, two
  // records easily confused by name.
  const TCase cases[] = {
      {"CTe4", {{"text", 59}, {"decimal", 23}, {"32-bit integer", 6}, {"boolean", 12}, {"enumeration", 6},
                {"record", 14}, {"list of record", 6}, {"list of 32-bit integer", 1}}},
      {"CTe3", {{"text", 16}, {"decimal", 1}, {"date-time", 2}, {"32-bit integer", 4}, {"boolean", 1},
                {"enumeration", 10}, {"record", 22}, {"list of record", 11}}},
      {"Motorista4", {{"text", 19}, {"32-bit integer", 1}, {"boolean", 1}, {"enumeration", 4},
                      {"record", 3}, {"list of record", 2}}},
      {"Motorista3", {{"text", 2}, {"32-bit integer", 1}, {"boolean", 2}}},
      {"CTeSubstituicao2", {{"text", 5}, {"double", 1}, {"date-time", 1}, {"decimal", 1},
                            {"32-bit integer", 1}, {"enumeration", 2}}},
      {"ModalAereo2", {{"text", 3}, {"64-bit integer", 2}, {"date-time", 1}, {"decimal", 1},
                       {"list of record", 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Kinds(C().Record(c.record)), c.kinds) << c.record;

  // Shared definitions take this contract's classes of the same XML types.
  auto typeOf = [&](const char* r, const char* m) {
    const auto& rec = C().Record(r);
    // IndexOf gives the position in Members(), so the names passed in must be existing members of
    // that record.
    return rec.Members()[rec.IndexOf(m)].Type->Name;
  };
  EXPECT_EQ(typeOf("Motorista4", "Transportador"), "Empresa2");
  EXPECT_EQ(typeOf("Veiculo2", "CentroResultado"), "CentroResultado4");
  EXPECT_EQ(typeOf("Porto2", "Empresa"), "Empresa2");
  EXPECT_EQ(typeOf("UnidadeDeMedida2", "UnidadeMedida"), "UnidadeMedida2");
  // Addresses are compared, so the element must be that very record and not a namesake. The
  // numbers in the names do not run in parallel: ArrayOfMotorista holds Motorista4, while
  // ArrayOfMotorista2 holds Motorista3.
  EXPECT_EQ(C().List("ArrayOfMotorista").Element, &C().Record("Motorista4"));
  EXPECT_EQ(C().List("ArrayOfMotorista2").Element, &C().Record("Motorista3"));
  EXPECT_EQ(C().List("ArrayOfCTe").Element, &C().Record("CTe4"));
  EXPECT_EQ(C().List("ArrayOfCTe2").Element, &C().Record("CTe3"));
  const auto& cte4 = C().Record("CTe4");
  // Members are ordered by character code, with capitals before small letters. In
  // CTeFaturadoExclusivamente the second letter T sorts before the e of CentroResultado; an order
  // that ignored case would reverse the two. The position matters because requests are written in
  // member order.
  EXPECT_LT(cte4.IndexOf("CTeFaturadoExclusivamente"), cte4.IndexOf("CentroResultado"));
  EXPECT_LT(cte4.IndexOf("SFCSacado"), cte4.IndexOf("Serie"));
  // The name starts with a small letter, so by character code it comes after all the capitalised
  // members.
  EXPECT_EQ(C().Record("DadosAverbacao2").Members().back().Name, "tentativasIntegracao");
  // Ordinals are what TSoapValue::Enum takes when a request is built, so a value inserted or moved
  // in the list would make a stored number mean another name.
  EXPECT_EQ(C().Enum("InformacaoManuseio").Ordinal("Im99"), 15);
  EXPECT_EQ(C().Enum("StatusAverbacaoCTe").Ordinal("Todos"), 7);
}

TEST_F(CTeContract, NamesAreToldApartByNamespace) {
  auto& reg = RemClassRegistry();
  struct TCase {
    const char* cls;
    const char* xml;
    const char* ns;
  };
  // CTe4 and CTe2 answer with the same XML name and namespace, whereas CTe3 shares only the name.
  // A pair that differs by namespace alone, such as CTeComplementar3 and CTeComplementar4, shows
  // why the XML name by itself cannot pick a class.
  const TCase cases[] = {
      {"CTe4", "CTe", "Dominio.ObjetosDeValor.WebService.CTe"},
      {"CTe2", "CTe", "Dominio.ObjetosDeValor.WebService.CTe"},
      {"CTe3", "CTe", "Dominio.ObjetosDeValor.Embarcador.CTe"},
      {"CTeComplementar3", "CTeComplementar", "Dominio.ObjetosDeValor.WebService.CTe"},
      {"CTeComplementar4", "CTeComplementar", "Dominio.ObjetosDeValor.Embarcador.CTe"},
      {"Motorista3", "Motorista", "Dominio.ObjetosDeValor"},
      {"Motorista2", "Motorista", "Dominio.ObjetosDeValor.Embarcador.Carga"},
      {"Observacao4", "Observacao", "Dominio.ObjetosDeValor.CTe"},
      {"CentroResultado3", "CentroResultado", "Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil"},
      {"CentroResultado2", "CentroResultado", "Dominio.ObjetosDeValor.Embarcador.Financeiro"},
      {"UnidadeMedida", "UnidadeMedida", "Dominio.ObjetosDeValor.Embarcador.CTe"},
      {"Pedido2", "Pedido", "Dominio.ObjetosDeValor.WebService.Ocorrencia"},
  };
  for (const auto& c : cases) {
    const auto& r = C().Record(c.cls);
    EXPECT_EQ(XmlNameOf(r), c.xml) << c.cls;
    EXPECT_EQ(NamespaceOf(r), kDc + c.ns) << c.cls;
  }
  // The enumeration shares its XML name with the record UnidadeMedida above; the namespace is what
  // separates them.
  EXPECT_EQ(XmlNameOf(C().Enum("UnidadeMedida2")), "UnidadeMedida");
  EXPECT_EQ(NamespaceOf(C().Enum("UnidadeMedida2")), kDc + "Dominio.Enumeradores");
  // Pairs no earlier module registers answer with this module's record class.
  EXPECT_EQ(reg.URIToInfo(kDc + "Dominio.ObjetosDeValor.WebService.CTe", "CTeComplementar"),
            &C().Record("CTeComplementar3"));
  EXPECT_EQ(reg.URIToInfo(kDc + "Dominio.ObjetosDeValor.WebService.Ocorrencia", "Pedido"), &C().Record("Pedido2"));
  EXPECT_EQ(reg.URIToInfo(kDc + "VIZ.WebService", "RetornoOfCTe_S2VakUsz"), &C().Record("RetornoOfCTe_S2VakUsz2"));
  // The item element may repeat the member's own name, as with Faturas, or be the name of a simple
  // type, as with a list of integers.
  EXPECT_EQ(reg.GetExternalPropName(C().Record("FaturasCTe2"), "Faturas"), "[ArrayItemName=\"Faturas\"]");
  EXPECT_EQ(reg.GetExternalPropName(C().Record("CTe4"), "ProtocolosDePedidos"), "[ArrayItemName=\"int\"]");
  EXPECT_EQ(reg.GetExternalPropName(C().Record("ModalRodoviario2"), "Motoristas"), "[ArrayItemName=\"Motorista\"]");
}

// ---------------------------------------------------------------- requests

TEST_F(CTeContract, WritesRequestsWithOnlyTheMembersSet) {
  // Prefixes are numbered in the order the namespaces first appear in the body: ns1 for the
  // service, ns2 for the CT-e, ns3 once the driver is reached and ns4 at the vehicle. Changing
  // which members are set can therefore renumber them.
  const std::string ecte = kDc + "Dominio.ObjetosDeValor.Embarcador.CTe";
  const std::string odv = kDc + "Dominio.ObjetosDeValor";
  const std::string frota = kDc + "Dominio.ObjetosDeValor.Embarcador.Frota";
  {  // a CT-e with its member order, a 14-digit double, a 64-bit number and a road mode
    auto cte = C().New("CTe3");
    // The members are set out of order on purpose for the comparison: Xml is set first and written
    // last. The output follows the record's declared order, so CFOP comes before CTeSubstituicao
    // and Chave.
    cte->SetString("Xml", "<x/>");
    // The trailing zero is dropped on writing, so 1520.750 goes out as 1520.75.
    cte->SetDecimal("PesoTotal", std::make_unique<TXSDecimal>("1520.750"));
    auto rod = C().New("ModalRodoviario2");
    auto driver = C().New("Motorista3");
    driver->SetString("Nome", "Ana");
    std::vector<TSoapValue> drivers;
    // The record is moved into the value, so driver is empty afterwards and its members have to be
    // set before this line.
    drivers.push_back(TSoapValue::Record(std::move(driver)));
    rod->SetArray("Motoristas", std::move(drivers));
    auto truck = C().New("Veiculo2");
    truck->SetString("Placa", "ABC1D23");
    std::vector<TSoapValue> trucks;
    trucks.push_back(TSoapValue::Record(std::move(truck)));
    rod->SetArray("Veiculos", std::move(trucks));
    cte->SetRecord("ModalRodoviario", std::move(rod));
    auto air = C().New("ModalAereo2");
    // 2 to the power of 40 is 1099511627776, too large for 32 bits, so a narrowing anywhere on the
    // way would show. The typed 1 is needed because shifting a plain int by 40 is undefined.
    air->SetInt64("NumeroMinuta", int64_t{1} << 40);
    cte->SetRecord("ModalAereo", std::move(air));
    // Written without fraction or time zone, since neither is given.
    cte->SetDateTime("DataEmissao", std::make_unique<TXSDateTime>(2024, 3, 5, 10, 20, 30));
    // An empty string still counts as set and is written as an empty element. A member that was
    // never set is left out altogether.
    cte->SetString("ChaveCTEReferenciado", "");
    cte->SetString("Chave", "3524");
    auto sub = C().New("CTeSubstituicao2");
    // A double holds whole numbers of this size exactly. The text must show all 14 digits, with
    // neither an exponent nor a decimal part.
    sub->SetDouble("Emitente", 12345678901234.0);
    cte->SetRecord("CTeSubstituicao", std::move(sub));
    cte->SetInt("CFOP", 5353);
    std::vector<TSoapValue> a = One(std::move(cte));
    a.push_back(TSoapValue::Int32(9));
    // The text member holding markup is escaped, so it arrives as a string and not as a child
    // element. The integer appended after the record becomes protocoloCarga, the second parameter.
    EXPECT_EQ(BuildSoapRequest(ICTe(), "EnviarCTe", a),
              Envelope(Ns(1, kTns) + Ns(2, ecte) + Ns(3, odv) + Ns(4, frota),
                       "<ns1:EnviarCTe><ns1:cte><ns2:CFOP>5353</ns2:CFOP>"
                       "<ns2:CTeSubstituicao><ns2:Emitente>12345678901234</ns2:Emitente></ns2:CTeSubstituicao>"
                       "<ns2:Chave>3524</ns2:Chave><ns2:ChaveCTEReferenciado/>"
                       "<ns2:DataEmissao>2024-03-05T10:20:30</ns2:DataEmissao>"
                       "<ns2:ModalAereo><ns2:NumeroMinuta>1099511627776</ns2:NumeroMinuta></ns2:ModalAereo>"
                       "<ns2:ModalRodoviario><ns2:Motoristas><ns3:Motorista><ns3:Nome>Ana</ns3:Nome>"
                       "</ns3:Motorista></ns2:Motoristas><ns2:Veiculos><ns4:Veiculo><ns4:Placa>ABC1D23"
                       "</ns4:Placa></ns4:Veiculo></ns2:Veiculos></ns2:ModalRodoviario>"
                       "<ns2:PesoTotal>1520.75</ns2:PesoTotal><ns2:Xml>&lt;x/&gt;</ns2:Xml>"
                       "</ns1:cte><ns1:protocoloCarga>9</ns1:protocoloCarga></ns1:EnviarCTe>"));
  }
  {  // a page request: protocol record, enumeration value and the page bounds
    auto prot = C().New("Protocolos2");
    prot->SetInt("protocoloIntegracaoCarga", 5);
    std::vector<TSoapValue> a = One(std::move(prot));
    // The argument carries the ordinal, and the writer turns it back into the name XML.
    a.push_back(TSoapValue::Enum(C().Enum("TipoDocumentoRetorno").Ordinal("XML")));
    // Zero is a real value for the first bound and must be written, not treated as absent.
    a.push_back(TSoapValue::Int32(0));
    a.push_back(TSoapValue::Int32(50));
    EXPECT_EQ(BuildSoapRequest(ICTe(), "BuscarCTes", a),
              Envelope(Ns(1, kTns) + Ns(2, kDc + "Dominio.ObjetosDeValor.WebService.Carga"),
                       "<ns1:BuscarCTes><ns1:protocolo><ns2:protocoloIntegracaoCarga>5"
                       "</ns2:protocoloIntegracaoCarga></ns1:protocolo>"
                       "<ns1:tipoDocumentoRetorno>XML</ns1:tipoDocumentoRetorno>"
                       "<ns1:inicio>0</ns1:inicio><ns1:limite>50</ns1:limite></ns1:BuscarCTes>"));
  }
  {  // a correction letter: the list member and its items share the name CampoCCe
    // The expected XML nests CampoCCe twice: the outer element is the list member, the inner one
    // its item. Dropping either level would change the message.
    auto campo = C().New("CampoCCe2");
    campo->SetEnum("TipoCampo", "Texto");
    campo->SetString("NomeCampo", "xObs");
    // False has to appear in the output because it was set explicitly; being set decides, not the
    // value.
    campo->SetBool("IndicadorRepeticao", false);
    std::vector<TSoapValue> campos;
    campos.push_back(TSoapValue::Record(std::move(campo)));
    auto cce = C().New("CamposCCe2");
    cce->SetArray("CampoCCe", std::move(campos));
    std::vector<TSoapValue> a = One(std::move(cce));
    a.push_back(TSoapValue::Int32(77));
    EXPECT_EQ(BuildSoapRequest(ICTe(), "GerarCCe", a),
              Envelope(Ns(1, kTns) + Ns(2, kDc + "Dominio.ObjetosDeValor.WebService.CTe"),
                       "<ns1:GerarCCe><ns1:camposCCe><ns2:CampoCCe><ns2:CampoCCe>"
                       "<ns2:IndicadorRepeticao>false</ns2:IndicadorRepeticao><ns2:NomeCampo>xObs</ns2:NomeCampo>"
                       "<ns2:TipoCampo>Texto</ns2:TipoCampo></ns2:CampoCCe></ns2:CampoCCe></ns1:camposCCe>"
                       "<ns1:protocoloCTe>77</ns1:protocoloCTe></ns1:GerarCCe>"));
  }
  {  // decimals that are not nillable: an absent one is left out
    // Arguments are matched by position, so the absent last decimal still takes its place as a
    // null pointer.
    std::vector<TSoapValue> a;
    a.push_back(TSoapValue::Int32(1));
    a.push_back(TSoapValue::String("2024-01-31"));
    a.push_back(TSoapValue::String(""));
    // A zero decimal is written as 0, while the null one after it leaves no element at all. With
    // no record among the arguments, the envelope declares the service namespace alone.
    a.push_back(TSoapValue::Decimal(std::make_unique<TXSDecimal>("0")));
    a.push_back(TSoapValue::Decimal(nullptr));
    EXPECT_EQ(BuildSoapRequest(ICTe(), "QuitarTituloCTe", a),
              Envelope(Ns(1, kTns),
                       "<ns1:QuitarTituloCTe><ns1:codigoTitulo>1</ns1:codigoTitulo>"
                       "<ns1:dataPagamento>2024-01-31</ns1:dataPagamento><ns1:observacao/>"
                       "<ns1:valorAcrescimo>0</ns1:valorAcrescimo></ns1:QuitarTituloCTe>"));
  }
}

// ---------------------------------------------------------------- replies

TEST_F(CTeContract, ReadsRepliesIntoTheRecordOfEachNamespace) {
  // Two operations return a CT-e under the same element name, Objeto. The declared result type of
  // the operation decides which record is built, and each reply binds its prefix to the matching
  // namespace.
  const std::string ecte = kDc + "Dominio.ObjetosDeValor.Embarcador.CTe";
  const std::string wcte = kDc + "Dominio.ObjetosDeValor.WebService.CTe";
  {  // by key: the client's form CTe3, series as text
    TSoapReply r = ParseSoapResponse(
        ICTe(), "BuscarCTePorChave",
        Reply("BuscarCTePorChave",
              "<a:Objeto xmlns:b=\"" + ecte + "\"><b:Numero>10</b:Numero><b:QuantidadesCarga>"
              "<b:QuantidadeCarga><b:Unidade>KG</b:Unidade><b:UnidadeMedida><b:Codigo>1</b:Codigo>"
              "</b:UnidadeMedida></b:QuantidadeCarga></b:QuantidadesCarga><b:Serie>001</b:Serie>"
              "</a:Objeto><a:Status>true</a:Status>"));
    // A bare pointer taken from the reply's result, used only while r is in scope.
    TRemotable* cte = r.Result.AsRecord()->GetRecord("Objeto");
    ASSERT_NE(cte, nullptr);
    EXPECT_EQ(&cte->Type(), &C().Record("CTe3"));
    // The leading zeros survive because this form keeps the series as text. The protocol form
    // below reads the same element as a number.
    EXPECT_EQ(cte->GetString("Serie"), "001");
    TRemotable* q = cte->GetArray("QuantidadesCarga")[0].AsRecord();
    EXPECT_EQ(q->GetEnum("Unidade"), "KG");
    // Unidade is an enumeration value, while UnidadeMedida beside it is a record with its own
    // code. The check fixes the class chosen for that inner record.
    EXPECT_EQ(&q->GetRecord("UnidadeMedida")->Type(), &C().Record("UnidadeMedida3"));
  }
  {  // by protocol: the service's form CTe4, series as a number, drivers and integer lists
    // RazaoSocial declares a default namespace instead of a prefix, and the reader must still find
    // it, since a prefix is merely a local shorthand for the namespace.
    TSoapReply r = ParseSoapResponse(
        ICTe(), "BuscarCTePorProtocolo",
        Reply("BuscarCTePorProtocolo",
              "<a:Objeto xmlns:b=\"" + wcte + "\"><b:Motoristas xmlns:c=\"" + kDc +
              "Dominio.ObjetosDeValor.Embarcador.Carga\"><c:Motorista><c:CPF>1</c:CPF><c:Transportador>"
              "<RazaoSocial xmlns=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas\">T</RazaoSocial>"
              "</c:Transportador></c:Motorista></b:Motoristas>"
              "<b:ObservacoesContribuinte xmlns:d=\"" + kDc + "Dominio.ObjetosDeValor.CTe\"><d:Observacao>"
              "<d:Identificador>obs</d:Identificador></d:Observacao></b:ObservacoesContribuinte>"
              "<b:ProtocolosDePedidos xmlns:e=\"" + kArrays + "\"><e:int>4</e:int><e:int>8</e:int>"
              "</b:ProtocolosDePedidos><b:Serie>1</b:Serie><b:SituacaoCTeSefaz>AnuladoGerencialmente"
              "</b:SituacaoCTeSefaz></a:Objeto>"));
    TRemotable* cte = r.Result.AsRecord()->GetRecord("Objeto");
    ASSERT_NE(cte, nullptr);
    EXPECT_EQ(&cte->Type(), &C().Record("CTe4"));
    EXPECT_EQ(cte->GetInt("Serie"), 1);
    EXPECT_EQ(cte->GetEnum("SituacaoCTeSefaz"), "AnuladoGerencialmente");
    // Fatal, because the next line reads the second item by index.
    ASSERT_EQ(cte->GetArray("ProtocolosDePedidos").size(), 2u);
    EXPECT_EQ(cte->GetArray("ProtocolosDePedidos")[1].AsInt32(), 8);
    TRemotable* driver = cte->GetArray("Motoristas")[0].AsRecord();
    // The driver in this namespace is the full Motorista4, not the short Motorista3 used in the
    // request above, so it can hold a carrier record.
    EXPECT_EQ(&driver->Type(), &C().Record("Motorista4"));
    EXPECT_EQ(&driver->GetRecord("Transportador")->Type(), &C().Record("Empresa2"));
    EXPECT_EQ(driver->GetRecord("Transportador")->GetString("RazaoSocial"), "T");
    TRemotable* obs = cte->GetArray("ObservacoesContribuinte")[0].AsRecord();
    EXPECT_EQ(&obs->Type(), &C().Record("Observacao4"));
    EXPECT_EQ(obs->GetString("Identificador"), "obs");
    // The element is missing from the reply, so the member must be reported as not specified
    // instead of appearing with a default date.
    EXPECT_FALSE(cte->IsSpecified("DataEmissao"));
  }
  {  // a list as the payload, and a page of integers
    // The second SituacaoCTe is an empty element. It still counts as a list item, which is why two
    // are expected.
    TSoapReply r = ParseSoapResponse(
        ICTe(), "VerificarSituacaoCTe",
        Reply("VerificarSituacaoCTe",
              "<a:Objeto xmlns:b=\"" + wcte + "\"><b:SituacaoCTe><b:ChaveCTe>k1</b:ChaveCTe>"
              "<b:ProtocoloCTe>0</b:ProtocoloCTe><b:SituacaoDocumento>Rejeitado</b:SituacaoDocumento>"
              "</b:SituacaoCTe><b:SituacaoCTe/></a:Objeto>"));
    const auto& items = r.Result.AsRecord()->GetArray("Objeto");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].AsRecord()->GetEnum("SituacaoDocumento"), "Rejeitado");
    // A received 0 counts as specified, while the empty second item leaves the same member
    // unspecified. IsSpecified is what tells the two apart.
    EXPECT_TRUE(items[0].AsRecord()->IsSpecified("ProtocoloCTe"));
    EXPECT_FALSE(items[1].AsRecord()->IsSpecified("ProtocoloCTe"));
    // The page record wraps its items in Itens, and the integers use the arrays namespace instead
    // of the one for the page, so both must be resolved within one payload.
    TSoapReply p = ParseSoapResponse(
        ICTe(), "BuscarCTesFaturadosPendenteDeIntegracao",
        Reply("BuscarCTesFaturadosPendenteDeIntegracao",
              "<a:Objeto><a:Itens xmlns:b=\"" + kArrays + "\"><b:int>31</b:int></a:Itens>"
              "<a:NumeroTotalDeRegistro>1</a:NumeroTotalDeRegistro></a:Objeto>"));
    TRemotable* page = p.Result.AsRecord()->GetRecord("Objeto");
    EXPECT_EQ(&page->Type(), &C().Record("PaginacaoOfint2"));
    EXPECT_EQ(page->GetArray("Itens")[0].AsInt32(), 31);
  }
}
