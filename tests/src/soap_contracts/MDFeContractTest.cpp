// The MDF-e contract IMDFe: what it registers, the requests it writes and the replies it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "platform/net/SoapEnvelope.h"
#include "src/soap_contracts/SoapContracts.h"
#include "src/soap_contracts/WSMDFe.h"
#include "src/soap_contracts/WSNFe.h"
#include "tests/src/soap_contracts/ContractTestSupport.h"

using namespace vs::soap;

namespace {

using namespace contract_test;

using MDFeContract = TContractTest<WSMDFe>;

// Wraps the integers in the order given, which is the order the items of a list member are written
// in.
std::vector<TSoapValue> Ints(std::initializer_list<int> ints) {
  std::vector<TSoapValue> v;
  for (int i : ints) v.push_back(TSoapValue::Int32(i));
  return v;
}

}  // namespace

// ---------------------------------------------------------------- what is registered

TEST_F(MDFeContract, DeclaresAndRegistersTheStatedNumberOfTypes) {
  // The declared counts tie in with what is registered: 47 records + 47 element classes + 17 lists
  // + 32 enumerations = 143 entries, and 28 parameter entries = 17 inputs + 11 results, one result
  // for each operation.
  const auto& n = C().Counts();
  EXPECT_EQ(n.Records, 47);
  EXPECT_EQ(n.ElementClasses, 47);
  EXPECT_EQ(n.Lists, 17);
  EXPECT_EQ(n.Enums, 32);
  EXPECT_EQ(n.ItemNames, 21);
  EXPECT_EQ(n.Operations, 11);
  EXPECT_EQ(n.ParamEntries, 28);

  const auto entries = RemClassRegistry().Entries("WSMDFe");
  // Asserted, since front() and back() below need a non-empty list.
  ASSERT_EQ(entries.size(), 143u);
  int classes = 0;
  size_t itemNames = 0;
  std::set<std::string> renamed;
  for (const auto* e : entries) {
    itemNames += e->PropNames.size();
    classes += e->IsClass;
    // Record classes, the ones without a Base, are left out because their external names are
    // expected: MDFe2, for example, is MDFe in XML. Lists, enumerations and element classes
    // remain. IsClass is tested first because the cast to TRecordType only holds for classes.
    if (!e->ExtName.empty() && !(e->IsClass && !static_cast<const TRecordType*>(e->Info)->Base))
      renamed.insert(e->Name);
  }
  EXPECT_EQ(classes, 94);
  EXPECT_EQ(itemNames, 21u);
  EXPECT_EQ(renamed, std::set<std::string>{"Empresa2"});  // the only element class not named as its type
  // The first and last names pin the order of registration, which the counts alone would not
  // notice.
  EXPECT_EQ(entries.front()->Name, "ArrayOfValePedagio");
  EXPECT_EQ(entries.back()->Name, "GrupoPessoa");
}

TEST_F(MDFeContract, RegistersThePortTypeWithItsOperationsAndParameters) {
  const auto* e = InvRegistry().FindInterface("IMDFe");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Guid, "{5C66A51F-2581-396D-29FE-2EF0CA825275}");
  EXPECT_EQ(e->Namespace, kTns);
  EXPECT_EQ(e->InvokeOptions, static_cast<uint32_t>(ioDocument));
  EXPECT_EQ(InvRegistry().GetActionURIOfMethod(IMDFe(), "BuscarMDFes"), "http://tempuri.org/IMDFe/BuscarMDFes");
  // The operations are counted twice, in the contract's description and in the registry entry,
  // because the loop below takes names from the entry and looks each one up in the description.
  ASSERT_EQ(IMDFe().Methods.size(), 11u);
  ASSERT_EQ(e->Methods.size(), 11u);

  int params = 0, options0 = 0, emptyAttr = 0;
  std::map<std::string, int> results;
  for (const auto& m : e->Methods) {
    // The result is registered as the last parameter, named after the operation with "Result"
    // added. The inner loop therefore stops one short, so that the totals cover inputs only.
    EXPECT_EQ(m.Params.back().InternalName, m.InternalName + "Result");
    for (size_t i = 0; i + 1 < m.Params.size(); ++i) {
      ++params;
      options0 += m.Params[i].Options == 0;
      emptyAttr += m.Params[i].AttrText.empty();
    }
    // Tallies the operations by the class name of their result.
    ++results[IMDFe().FindMethod(m.InternalName)->Result->Name];
  }
  EXPECT_EQ(params, 17);
  EXPECT_EQ(options0, 7);  // six enumerations and the file
  EXPECT_EQ(emptyAttr, 8);
  // Checked before the map is indexed, since operator[] would add an entry for a missing name. The
  // two types below serve 4 + 3 of the 11 operations, which leaves four operations for the other
  // four types, one each.
  EXPECT_EQ(results.size(), 6u);
  EXPECT_EQ(results["RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"], 4);
  EXPECT_EQ(results["RetornoOfboolean2"], 3);

  // The operation takes six arguments but has only five registered inputs: dataEvento is missing
  // from the list, although the request test shows it being written.
  const auto* a = InvRegistry().FindMethodEntry(IMDFe(), "AtualizarSituacaoMDFeAquaviario");
  std::vector<std::string> got;
  for (size_t i = 0; i + 1 < a->Params.size(); ++i) got.push_back(a->Params[i].InternalName);
  EXPECT_EQ(got, Words("chaveMDFe statusMDFe protocolo mensagemRetornoSefaz motivo"));
  // The enumerations of this contract come from more than one namespace, so the attribute text is
  // checked for one parameter of each.
  EXPECT_EQ(InvRegistry().GetParamInfo(IMDFe(), "AtualizarSituacaoMDFeAquaviario", "statusMDFe").AttrText,
            "[Namespace=\"" + kDc + "Dominio.Enumeradores\"]");
  EXPECT_EQ(InvRegistry().GetParamInfo(IMDFe(), "BuscarMDFes", "tipoDocumentoRetorno").AttrText,
            "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Enumeradores\"]");
  EXPECT_EQ(InvRegistry().GetParamInfo(IMDFe(), "SolicitarEmissaoMDFe", "mdfeManual").AttrText,
            "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.WebService.MDFe\"]");
}

TEST_F(MDFeContract, RecordsCarryTheStatedMembersAndFlags) {
  // The helper checks order and flags as it goes and returns only what differs between contracts:
  // the number of members and the value members that are nillable.
  const auto members = CheckRecordMembers("WSMDFe");
  EXPECT_EQ(members.count, 453);
  // Nineteen of the 453 members, each under its record's class name, not its XML name.
  // Empresa4.Ativo here is Empresa3.Ativo in the invoice contract, because the two class names are
  // swapped.
  const auto stated = Words(
      "Empresa3.OptanteSimplesNacional Empresa4.Ativo Pessoa2.ExigeAgendamento Pessoa2.GerarCIOT "
      "Pessoa2.IndicadorIE Pessoa2.NaoEObrigatorioInformarNfeNaColeta "
      "Pessoa2.NaoExigePreenchimentoDeChecklistEntrega Pessoa2.TipoFavorecidoCIOT Pessoa2.TipoPagamentoCIOT "
      "ValePedagio2.TipoCompra DivisaoCapacidadeModeloVeicular2.Coluna DivisaoCapacidadeModeloVeicular2.Piso "
      "Veiculo2.PossuiTagValePedagio Veiculo2.TipoTagValePedagio Motorista2.Ativo Motorista2.Escolaridade "
      "Motorista2.EstadoCivil Motorista2.OrgaoEmissorRG Porto2.DiasAntesDoPodParaEnvioDaDocumentacao");
  // Compared as sets, so the order of the list above is free, but a missing name and a surplus one
  // both fail.
  EXPECT_EQ(members.nillableValues, std::set<std::string>(stated.begin(), stated.end()));
}

TEST_F(MDFeContract, SharedRecordsTakeThisContractsClasses) {
  // The two "Empresa" records carry each other's class names in this contract and the invoice one.
  const std::string pessoas = kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas";
  // Class names are local to a contract: the Pessoas record is Empresa4 here and Empresa3 in
  // WSNFe. Code that carries a class name from one contract to the other would get the wrong
  // record, so the namespaces and sizes are pinned too.
  EXPECT_EQ(NamespaceOf(C().Record("Empresa4")), pessoas);
  EXPECT_EQ(NamespaceOf(C().Record("Empresa3")), kDc + "Dominio.ObjetosDeValor");
  EXPECT_EQ(C().Record("Empresa4").Members().size(), 19u);
  EXPECT_EQ(C().Record("Empresa3").Members().size(), 37u);
  EXPECT_EQ(NamespaceOf(WSNFe().Record("Empresa3")), pessoas);
  // Gives the class name of a member's declared type; for a list member that is the name of the
  // list, not of its items. The index is used unchecked, so the member must exist.
  auto typeOf = [&](const char* r, const char* m) {
    const auto& rec = C().Record(r);
    return rec.Members()[rec.IndexOf(m)].Type->Name;
  };
  struct TCase {
    const char* record;
    const char* member;
    const char* type;
  };
  // TransportadoraEmitente appears twice on purpose: the same member name leads to Empresa4 in
  // MDFe2 and to Empresa3 in MDFeAquaviario2.
  const TCase cases[] = {
      {"Veiculo2", "Transportador", "Empresa4"},      {"Motorista2", "Transportador", "Empresa4"},
      {"Proprietario2", "TransportadorTerceiro", "Empresa4"}, {"Porto2", "Empresa", "Empresa4"},
      {"MDFe2", "TransportadoraEmitente", "Empresa4"}, {"MDFeAquaviario2", "TransportadoraEmitente", "Empresa3"},
      {"MDFeAquaviario2", "TerminaisOrigem", "ArrayOfTerminalPorto"}, {"MDFeManual2", "Motoristas", "ArrayOfMotorista"},
  };
  for (const auto& c : cases) EXPECT_EQ(typeOf(c.record, c.member), c.type) << c.record << "." << c.member;
  // Same definitions as the invoice contract's, member for member.
  for (const char* r : {"Veiculo2", "Motorista2", "Pessoa2", "Porto2", "Viagem2", "ValePedagio2"}) {
    const auto& a = C().Record(r).Members();
    const auto& b = WSNFe().Record(r).Members();
    // Asserted because the loop indexes both lists with one counter. Both are in code-point order,
    // so equal definitions line up position by position.
    ASSERT_EQ(a.size(), b.size()) << r;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].Name, b[i].Name) << r;
      EXPECT_EQ(a[i].Flags, b[i].Flags) << r << "." << a[i].Name;
      // Types are compared by XML name and namespace, since class names may differ for the same
      // type: a Transportador is Empresa4 here and Empresa3 in the invoice contract.
      EXPECT_EQ(XmlNameOf(*a[i].Type), XmlNameOf(*b[i].Type)) << r << "." << a[i].Name;
      EXPECT_EQ(NamespaceOf(*a[i].Type), NamespaceOf(*b[i].Type)) << r << "." << a[i].Name;
    }
  }
  // The comparison includes the order of the values, on which their ordinals depend.
  EXPECT_EQ(C().Enum("TipoModalMDFe").Values, Words("Todos Rodoviario Aquaviario"));
  EXPECT_EQ(C().Enum("StatusMDFe").Values.size(), 13u);
  EXPECT_EQ(RemClassRegistry().URIToInfo(kDc + "VIZ.WebService", "RetornoOfMDFeUBGeyIFJ"),
            &C().Record("RetornoOfMDFeUBGeyIFJ2"));
  // A look-up needs the full registered name; a shortened one gives null instead of a near match.
  EXPECT_EQ(RemClassRegistry().URIToInfo(kDc + "VIZ.WebService", "RetornoOfMDFe"), nullptr);
}

// ---------------------------------------------------------------- requests and replies

TEST_F(MDFeContract, WritesRequests) {
  const std::string mdfe = kDc + "Dominio.ObjetosDeValor.WebService.MDFe";
  {  // a manual emission: integers as "int", drivers as "Motorista", vouchers as "ValePedagio"
    // The members are set in another order than they are written: the writer follows the record's
    // member order, so ListaValePedagio comes out first although it is set last.
    auto m = C().New("MDFeManual2");
    auto cnh = C().New("Motorista2");
    cnh->SetString("Nome", "Rui");
    std::vector<TSoapValue> drivers;
    drivers.push_back(TSoapValue::Record(std::move(cnh)));
    // SetArray takes the items over by move, so the drivers vector must not be reused afterwards.
    m->SetArray("Motoristas", std::move(drivers));
    m->SetArray("ProtocolosDasCargas", Ints({11, 12}));
    auto vp = C().New("ValePedagio2");
    vp->SetEnum("TipoCompra", "Tag");
    std::vector<TSoapValue> vps;
    vps.push_back(TSoapValue::Record(std::move(vp)));
    m->SetArray("ListaValePedagio", std::move(vps));
    std::vector<TSoapValue> a;
    a.push_back(TSoapValue::Record(std::move(m)));
    // Prefixes are numbered in the order the namespaces are first written, not set. The vouchers
    // precede the drivers, hence ns3 for ValePedagio, ns4 for Motorista and ns5 for the integers.
    // A change in member order would renumber them.
    EXPECT_EQ(BuildSoapRequest(IMDFe(), "SolicitarEmissaoMDFe", a),
              Envelope(Ns(1, kTns) + Ns(2, mdfe) + Ns(3, kDc + "Dominio.ObjetosDeValor.MDFe") +
                           Ns(4, kDc + "Dominio.ObjetosDeValor.Embarcador.Carga") + Ns(5, kArrays),
                       "<ns1:SolicitarEmissaoMDFe><ns1:mdfeManual>"
                       "<ns2:ListaValePedagio><ns3:ValePedagio><ns3:TipoCompra>Tag</ns3:TipoCompra>"
                       "</ns3:ValePedagio></ns2:ListaValePedagio>"
                       "<ns2:Motoristas><ns4:Motorista><ns4:Nome>Rui</ns4:Nome></ns4:Motorista></ns2:Motoristas>"
                       "<ns2:ProtocolosDasCargas><ns5:int>11</ns5:int><ns5:int>12</ns5:int>"
                       "</ns2:ProtocolosDasCargas></ns1:mdfeManual></ns1:SolicitarEmissaoMDFe>"));
  }
  {  // texts, an enumeration and a date-time without an entry of its own
    std::vector<TSoapValue> a;
    a.push_back(TSoapValue::String("4124"));
    // The argument carries an ordinal, and the writer turns it back into the name Encerrado.
    a.push_back(TSoapValue::Enum(C().Enum("StatusMDFe").Ordinal("Encerrado")));
    a.push_back(TSoapValue::String("p1"));
    // No offset is given, so the text ends after the seconds, with neither a zone nor a Z.
    a.push_back(TSoapValue::DateTime(std::make_unique<TXSDateTime>(2024, 12, 31, 23, 59, 0)));
    a.push_back(TSoapValue::String("ok"));
    // An empty text argument is still written, as an empty element; it is not left out like an
    // unset member.
    a.push_back(TSoapValue::String(""));
    EXPECT_EQ(BuildSoapRequest(IMDFe(), "AtualizarSituacaoMDFeAquaviario", a),
              Envelope(Ns(1, kTns),
                       "<ns1:AtualizarSituacaoMDFeAquaviario><ns1:chaveMDFe>4124</ns1:chaveMDFe>"
                       "<ns1:statusMDFe>Encerrado</ns1:statusMDFe><ns1:protocolo>p1</ns1:protocolo>"
                       "<ns1:dataEvento>2024-12-31T23:59:00</ns1:dataEvento>"
                       "<ns1:mensagemRetornoSefaz>ok</ns1:mensagemRetornoSefaz><ns1:motivo/>"
                       "</ns1:AtualizarSituacaoMDFeAquaviario>"));
  }
  {  // a waterway MDF-e left with its mode unset writes no mode element
    auto aq = C().New("MDFeAquaviario2");
    // Being set is what counts, not the value: false here and the zero in Numero below are both
    // written.
    aq->SetBool("UsarSeguroCTe", false);
    auto doc = C().New("MDFe2");
    doc->SetInt("Numero", 0);
    aq->SetRecord("MDFe", std::move(doc));
    std::vector<TSoapValue> a;
    a.push_back(TSoapValue::Record(std::move(aq)));
    EXPECT_EQ(BuildSoapRequest(IMDFe(), "EnviarMDFeAquaviario", a),
              Envelope(Ns(1, kTns) + Ns(2, mdfe),
                       "<ns1:EnviarMDFeAquaviario><ns1:mdfeAquaviario><ns2:MDFe><ns2:Numero>0</ns2:Numero>"
                       "</ns2:MDFe><ns2:UsarSeguroCTe>false</ns2:UsarSeguroCTe></ns1:mdfeAquaviario>"
                       "</ns1:EnviarMDFeAquaviario>"));
  }
}

TEST_F(MDFeContract, ReadsReplies) {
  const std::string mdfe = kDc + "Dominio.ObjetosDeValor.WebService.MDFe";
  // The page holds one document with a list, a date, an enumeration and a nested record, and a
  // second one with only a number, so that present and absent members are read from the same
  // reply.
  TSoapReply r = ParseSoapResponse(
      IMDFe(), "BuscarMDFesPorPeriodo",
      Reply("BuscarMDFesPorPeriodo",
            "<a:Objeto><a:Itens xmlns:b=\"" + mdfe + "\"><b:MDFe><b:ChavesDeCTe xmlns:c=\"" + kArrays +
            "\"><c:string>k1</c:string></b:ChavesDeCTe><b:DataAutorizacao>2024-05-06T07:08:09-03:00"
            "</b:DataAutorizacao><b:StatusMDFe>Autorizado</b:StatusMDFe><b:TransportadoraEmitente>"
            "<CNPJ xmlns=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas\">1</CNPJ>"
            "</b:TransportadoraEmitente></b:MDFe><b:MDFe><b:Numero>2</b:Numero></b:MDFe></a:Itens>"
            "<a:NumeroTotalDeRegistro>2</a:NumeroTotalDeRegistro></a:Objeto><a:Status>true</a:Status>"));
  TRemotable* page = r.Result.AsRecord()->GetRecord("Objeto");
  ASSERT_NE(page, nullptr);
  // Type() is compared by address: the nested object has to be built from this contract's record
  // class, here the one named with the final 2.
  EXPECT_EQ(&page->Type(), &C().Record("PaginacaoOfMDFeUBGeyIFJ2"));
  const auto& docs = page->GetArray("Itens");
  ASSERT_EQ(docs.size(), 2u);
  TRemotable* first = docs[0].AsRecord();
  EXPECT_EQ(first->GetArray("ChavesDeCTe")[0].AsString(), "k1");
  // The offset is kept in minutes and with its sign: -03:00 gives -3 * 60 = -180.
  EXPECT_EQ(first->GetDateTime("DataAutorizacao")->OffsetMinutes(), -180);
  EXPECT_EQ(first->GetEnum("StatusMDFe"), "Autorizado");
  // The nested record takes its class from the member's declaration, so this must be the Pessoas
  // variant, Empresa4.
  EXPECT_EQ(&first->GetRecord("TransportadoraEmitente")->Type(), &C().Record("Empresa4"));
  TRemotable* second = docs[1].AsRecord();
  // An absent date-time shows in two ways: the member is not specified, and its getter gives a
  // null pointer that callers must test before use.
  EXPECT_FALSE(second->IsSpecified("DataAutorizacao"));
  EXPECT_EQ(second->GetDateTime("DataAutorizacao"), nullptr);

  // Here the payload is an enumeration directly inside the envelope, with no record around it.
  TSoapReply s = ParseSoapResponse(IMDFe(), "ConsultaStatusMDFePorChaveCTe",
                                   Reply("ConsultaStatusMDFePorChaveCTe", "<a:Objeto>Encerrado</a:Objeto>"));
  EXPECT_TRUE(s.Result.AsRecord()->IsSpecified("Objeto"));
  EXPECT_EQ(s.Result.AsRecord()->GetEnum("Objeto"), "Encerrado");
  // In this reply the payload is a record with its own namespace declaration, and its member name
  // starts in lower case, as the service spells it.
  TSoapReply p = ParseSoapResponse(
      IMDFe(), "SolicitarEmissaoMDFe",
      Reply("SolicitarEmissaoMDFe", "<a:Objeto xmlns:b=\"" + mdfe +
                                        "\"><b:protocoloMDFeManual>321</b:protocoloMDFeManual></a:Objeto>"));
  EXPECT_EQ(p.Result.AsRecord()->GetRecord("Objeto")->GetInt("protocoloMDFeManual"), 321);
}
