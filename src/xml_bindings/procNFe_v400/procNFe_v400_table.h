/*
 * Holds the layout as preprocessor data that produces no code until another macro expands it.
 * NFE400_CLASSES hands the types to its callbacks, and each NODE row also passes the name of the
 * macro that lists the type's members, so an expansion goes from type to member in two steps. The
 * same class list feeds both the declarations in the layout's header and the definitions in its
 * source file, so one edit here changes both. Member rows name other types, which joins them into
 * a tree rooted at TNfeProc; a type named in a member row therefore needs a class row too.
 */
#pragma once
// The layout table of the processed NF-e, layout 4.00 (root "nfeProc"): every complex type of the
// layout with its members in schema order, attributes first. Expanded by src/xml_bindings/frame
// (BindingFrame.h tells how). "Signature" under "NFe" and "protNFe" is bound in the XML-DSig
// namespace, where signed documents carry it; everything below it follows its parent.

#include "src/xml_bindings/frame/XmlDsigTable.h"

// NODE passes its member macro as a bare name: a function-like macro expands only when a
// parenthesis follows, so the callback can apply it later with an M of its own. Rows are separated
// by whitespace alone, and the labels are block comments because a line comment would swallow the
// spliced rows after it. COLLECTION is only forwarded to XMLDSIG_CLASSES. A row may name a type
// from a later row, as TNfeProc does with TNFe, and a LIST row may stand before or after its item
// type, as DetList and TVeiculoList show. A row that loses its backslash ends the macro there.
#define NFE400_CLASSES(NODE, COLLECTION, LIST, TEXTLIST)        \
    NODE(TNfeProc, NFE400_TNfeProc)                             \
    NODE(TNFe, NFE400_TNFe)                                     \
    NODE(InfNFe, NFE400_InfNFe)                                 \
    /* identification */                                        \
    NODE(Ide, NFE400_Ide)                                       \
    LIST(NFrefList, NFref)                                      \
    NODE(NFref, NFE400_NFref)                                   \
    NODE(RefNF, NFE400_RefNF)                                   \
    NODE(RefNFP, NFE400_RefNFP)                                 \
    NODE(RefECF, NFE400_RefECF)                                 \
    /* parties */                                               \
    NODE(Emit, NFE400_Emit)                                     \
    NODE(TEnderEmi, NFE400_TEnderEmi)                           \
    NODE(Avulsa, NFE400_Avulsa)                                 \
    NODE(Dest, NFE400_Dest)                                     \
    NODE(TEndereco, NFE400_TEndereco)                           \
    NODE(TLocal, NFE400_TLocal)                                 \
    NODE(AutXML, NFE400_AutXML)                                 \
    /* item and product */                                      \
    LIST(DetList, Det)                                          \
    NODE(Det, NFE400_Det)                                       \
    NODE(Prod, NFE400_Prod)                                     \
    TEXTLIST(NVEList)                                           \
    NODE(DI, NFE400_DI)                                         \
    NODE(Adi, NFE400_Adi)                                       \
    LIST(DetExportList, DetExport)                              \
    NODE(DetExport, NFE400_DetExport)                           \
    NODE(ExportInd, NFE400_ExportInd)                           \
    LIST(RastroList, Rastro)                                    \
    NODE(Rastro, NFE400_Rastro)                                 \
    /* specific products */                                     \
    NODE(VeicProd, NFE400_VeicProd)                             \
    NODE(Med, NFE400_Med)                                       \
    LIST(ArmaList, Arma)                                        \
    NODE(Arma, NFE400_Arma)                                     \
    NODE(Comb, NFE400_Comb)                                     \
    NODE(CIDE, NFE400_CIDE)                                     \
    NODE(Encerrante, NFE400_Encerrante)                         \
    /* item taxes and regular ICMS */                           \
    NODE(Imposto, NFE400_Imposto)                               \
    NODE(ICMS, NFE400_ICMS)                                     \
    NODE(ICMS00, NFE400_ICMS00)                                 \
    NODE(ICMS10, NFE400_ICMS10)                                 \
    NODE(ICMS20, NFE400_ICMS20)                                 \
    NODE(ICMS30, NFE400_ICMS30)                                 \
    NODE(ICMS40, NFE400_ICMS40)                                 \
    NODE(ICMS51, NFE400_ICMS51)                                 \
    NODE(ICMS60, NFE400_ICMS60)                                 \
    NODE(ICMS70, NFE400_ICMS70)                                 \
    NODE(ICMS90, NFE400_ICMS90)                                 \
    /* ICMS sharing, ST repass, Simples Nacional */             \
    NODE(ICMSPart, NFE400_ICMSPart)                             \
    NODE(ICMSST, NFE400_ICMSST)                                 \
    NODE(ICMSSN101, NFE400_ICMSSN101)                           \
    NODE(ICMSSN102, NFE400_ICMSSN102)                           \
    NODE(ICMSSN201, NFE400_ICMSSN201)                           \
    NODE(ICMSSN202, NFE400_ICMSSN202)                           \
    NODE(ICMSSN500, NFE400_ICMSSN500)                           \
    NODE(ICMSSN900, NFE400_ICMSSN900)                           \
    /* IPI and import tax */                                    \
    NODE(TIpi, NFE400_TIpi)                                     \
    NODE(IPITrib, NFE400_IPITrib)                               \
    NODE(IPINT, NFE400_IPINT)                                   \
    NODE(II, NFE400_II)                                         \
    /* PIS and COFINS */                                        \
    NODE(PIS, NFE400_PIS)                                       \
    NODE(PISAliq, NFE400_PISAliq)                               \
    NODE(PISQtde, NFE400_PISQtde)                               \
    NODE(PISNT, NFE400_PISNT)                                   \
    NODE(PISOutr, NFE400_PISOutr)                               \
    NODE(PISST, NFE400_PISST)                                   \
    NODE(COFINS, NFE400_COFINS)                                 \
    NODE(COFINSAliq, NFE400_COFINSAliq)                         \
    NODE(COFINSQtde, NFE400_COFINSQtde)                         \
    NODE(COFINSNT, NFE400_COFINSNT)                             \
    NODE(COFINSOutr, NFE400_COFINSOutr)                         \
    NODE(COFINSST, NFE400_COFINSST)                             \
    /* ISSQN, destination-state ICMS, returned IPI */           \
    NODE(ISSQN, NFE400_ISSQN)                                   \
    NODE(ICMSUFDest, NFE400_ICMSUFDest)                         \
    NODE(ImpostoDevol, NFE400_ImpostoDevol)                     \
    NODE(IPI, NFE400_IPI)                                       \
    /* totals */                                                \
    NODE(Total, NFE400_Total)                                   \
    NODE(ICMSTot, NFE400_ICMSTot)                               \
    NODE(ISSQNtot, NFE400_ISSQNtot)                             \
    NODE(RetTrib, NFE400_RetTrib)                               \
    /* transport */                                             \
    NODE(Transp, NFE400_Transp)                                 \
    NODE(Transporta, NFE400_Transporta)                         \
    NODE(RetTransp, NFE400_RetTransp)                           \
    NODE(TVeiculo, NFE400_TVeiculo)                             \
    LIST(TVeiculoList, TVeiculo)                                \
    NODE(Vol, NFE400_Vol)                                       \
    LIST(VolList, Vol)                                          \
    NODE(Lacres, NFE400_Lacres)                                 \
    LIST(LacresList, Lacres)                                    \
    /* billing and payment */                                   \
    NODE(Cobr, NFE400_Cobr)                                     \
    NODE(Fat, NFE400_Fat)                                       \
    NODE(Dup, NFE400_Dup)                                       \
    NODE(Pag, NFE400_Pag)                                       \
    NODE(DetPag, NFE400_DetPag)                                 \
    NODE(Card, NFE400_Card)                                     \
    /* additional information and other groups */               \
    NODE(InfAdic, NFE400_InfAdic)                               \
    NODE(ObsCont, NFE400_ObsCont)                               \
    NODE(ObsFisco, NFE400_ObsFisco)                             \
    NODE(ProcRef, NFE400_ProcRef)                               \
    NODE(Exporta, NFE400_Exporta)                               \
    NODE(Compra, NFE400_Compra)                                 \
    NODE(Cana, NFE400_Cana)                                     \
    NODE(ForDia, NFE400_ForDia)                                 \
    LIST(ForDiaList, ForDia)                                    \
    NODE(Deduc, NFE400_Deduc)                                   \
    NODE(InfNFeSupl, NFE400_InfNFeSupl)                         \
    /* signature */                                             \
    XMLDSIG_CLASSES(NODE, COLLECTION, XMLDSIG_TransformsType,   \
                    XMLDSIG_TransformType)                      \
    /* authorization protocol */                                \
    NODE(TProtNFe, NFE400_TProtNFe)                             \
    NODE(InfProt, NFE400_InfProt)

// The kind in the first argument fixes how many arguments follow it: two for ATTR and LEAF, three
// for GROUP and TEXTLIST, four for LIST and GROUP_NS. A macro passed as M must therefore be
// variadic. The member name is the tag with its first letter raised, so "versao" becomes Versao,
// while the quoted tag must keep the document's exact case because XML names are case-sensitive.
#define NFE400_TNfeProc(M)                 \
    M(ATTR, Versao, "versao")              \
    M(GROUP, NFe, "NFe", TNFe)             \
    M(GROUP, ProtNFe, "protNFe", TProtNFe)

// Signature uses GROUP_NS because a plain GROUP row has no place for a namespace. SignatureType
// comes in through XMLDSIG_CLASSES, not through a NODE row written here. InfNFeSupl is a sibling
// of InfNFe, so it lies outside the element that the signature refers to by its Id.
#define NFE400_TNFe(M)                                                                   \
    M(GROUP, InfNFe, "infNFe", InfNFe)                                                   \
    M(GROUP, InfNFeSupl, "infNFeSupl", InfNFeSupl)                                       \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

// Id carries the prefix "NFe" before the 44-digit access key, 47 characters in all, while ChNFe in
// InfProt holds the 44 digits alone; drop the first three characters before comparing them.
// Retirada and Entrega share TLocal, so a change to that type shows under both tags. Det names two
// types because a LIST row needs the list and its item.
#define NFE400_InfNFe(M)                   \
    M(ATTR, Versao, "versao")              \
    M(ATTR, Id, "Id")                      \
    M(GROUP, Ide, "ide", Ide)              \
    M(GROUP, Emit, "emit", Emit)           \
    M(GROUP, Avulsa, "avulsa", Avulsa)     \
    M(GROUP, Dest, "dest", Dest)           \
    M(GROUP, Retirada, "retirada", TLocal) \
    M(GROUP, Entrega, "entrega", TLocal)   \
    M(GROUP, AutXML, "autXML", AutXML)     \
    M(LIST, Det, "det", DetList, Det)      \
    M(GROUP, Total, "total", Total)        \
    M(GROUP, Transp, "transp", Transp)     \
    M(GROUP, Cobr, "cobr", Cobr)           \
    M(GROUP, Pag, "pag", Pag)              \
    M(GROUP, InfAdic, "infAdic", InfAdic)  \
    M(GROUP, Exporta, "exporta", Exporta)  \
    M(GROUP, Compra, "compra", Compra)     \
    M(GROUP, Cana, "cana", Cana)

// Several of these values also appear inside the access key, but padded there: a Serie of "1" is
// 001 in the key and an NNF of "123" is 000000123. Comparing the texts directly would report a
// mismatch, so pad or convert first.
#define NFE400_Ide(M)                         \
    M(LEAF, CUF, "cUF")                       \
    M(LEAF, CNF, "cNF")                       \
    M(LEAF, NatOp, "natOp")                   \
    M(LEAF, Mod, "mod")                       \
    M(LEAF, Serie, "serie")                   \
    M(LEAF, NNF, "nNF")                       \
    M(LEAF, DhEmi, "dhEmi")                   \
    M(LEAF, DhSaiEnt, "dhSaiEnt")             \
    M(LEAF, TpNF, "tpNF")                     \
    M(LEAF, IdDest, "idDest")                 \
    M(LEAF, CMunFG, "cMunFG")                 \
    M(LEAF, TpImp, "tpImp")                   \
    M(LEAF, TpEmis, "tpEmis")                 \
    M(LEAF, CDV, "cDV")                       \
    M(LEAF, TpAmb, "tpAmb")                   \
    M(LEAF, FinNFe, "finNFe")                 \
    M(LEAF, IndFinal, "indFinal")             \
    M(LEAF, IndPres, "indPres")               \
    M(LEAF, ProcEmi, "procEmi")               \
    M(LEAF, VerProc, "verProc")               \
    M(LEAF, DhCont, "dhCont")                 \
    M(LEAF, XJust, "xJust")                   \
    M(LIST, NFref, "NFref", NFrefList, NFref)

// An item carries one of these five references. RefNFe and RefCTe are plain keys and so are LEAF
// rows; the others need several values and have a type each. The rows do not mark the choice, so a
// caller has to find out which child is present.
#define NFE400_NFref(M)                \
    M(LEAF, RefNFe, "refNFe")          \
    M(GROUP, RefNF, "refNF", RefNF)    \
    M(GROUP, RefNFP, "refNFP", RefNFP) \
    M(LEAF, RefCTe, "refCTe")          \
    M(GROUP, RefECF, "refECF", RefECF)

// RefNFP has these six members and adds CPF and IE. The two lists are independent, so a member
// added to one does not reach the other.
#define NFE400_RefNF(M)     \
    M(LEAF, CUF, "cUF")     \
    M(LEAF, AAMM, "AAMM")   \
    M(LEAF, CNPJ, "CNPJ")   \
    M(LEAF, Mod, "mod")     \
    M(LEAF, Serie, "serie") \
    M(LEAF, NNF, "nNF")

// CNPJ and CPF are alternatives, and both are listed so that either can be read. The same pair
// occurs in Emit, Dest, TLocal, AutXML and Transporta; test which one is present before using it.
#define NFE400_RefNFP(M)    \
    M(LEAF, CUF, "cUF")     \
    M(LEAF, AAMM, "AAMM")   \
    M(LEAF, CNPJ, "CNPJ")   \
    M(LEAF, CPF, "CPF")     \
    M(LEAF, IE, "IE")       \
    M(LEAF, Mod, "mod")     \
    M(LEAF, Serie, "serie") \
    M(LEAF, NNF, "nNF")

// Mod can contain a letter here, such as "2B", unlike the numeric Mod in Ide, so code that handles
// both has to keep it as text.
#define NFE400_RefECF(M)  \
    M(LEAF, Mod, "mod")   \
    M(LEAF, NECF, "nECF") \
    M(LEAF, NCOO, "nCOO")

// The address is a nested group, so the street is reached through EnderEmit and then XLgr. CNPJ,
// CPF and the other registrations are digit strings whose leading zeros count; converting them to
// numbers would lose those zeros.
#define NFE400_Emit(M)                          \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, XNome, "xNome")                     \
    M(LEAF, XFant, "xFant")                     \
    M(GROUP, EnderEmit, "enderEmit", TEnderEmi) \
    M(LEAF, IE, "IE")                           \
    M(LEAF, IEST, "IEST")                       \
    M(LEAF, IM, "IM")                           \
    M(LEAF, CNAE, "CNAE")                       \
    M(LEAF, CRT, "CRT")

// This list has the same eleven members as TEndereco, yet it yields a separate type. Code written
// against one address type does not accept the other without a template or an overload.
#define NFE400_TEnderEmi(M)     \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")           \
    M(LEAF, CEP, "CEP")         \
    M(LEAF, CPais, "cPais")     \
    M(LEAF, XPais, "xPais")     \
    M(LEAF, Fone, "fone")

// DEmi and DPag are plain dates, while DhEmi in Ide holds a date, a time and a UTC offset, so one
// fixed parsing format cannot serve both.
#define NFE400_Avulsa(M)        \
    M(LEAF, CNPJ, "CNPJ")       \
    M(LEAF, XOrgao, "xOrgao")   \
    M(LEAF, Matr, "matr")       \
    M(LEAF, XAgente, "xAgente") \
    M(LEAF, Fone, "fone")       \
    M(LEAF, UF, "UF")           \
    M(LEAF, NDAR, "nDAR")       \
    M(LEAF, DEmi, "dEmi")       \
    M(LEAF, VDAR, "vDAR")       \
    M(LEAF, RepEmi, "repEmi")   \
    M(LEAF, DPag, "dPag")

// CNPJ, CPF and IdEstrangeiro are alternatives. The layout lets IdEstrangeiro be present with
// empty text, so an empty value is not proof that the element is absent; check for the element
// itself where that matters.
#define NFE400_Dest(M)                          \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, IdEstrangeiro, "idEstrangeiro")     \
    M(LEAF, XNome, "xNome")                     \
    M(GROUP, EnderDest, "enderDest", TEndereco) \
    M(LEAF, IndIEDest, "indIEDest")             \
    M(LEAF, IE, "IE")                           \
    M(LEAF, ISUF, "ISUF")                       \
    M(LEAF, IM, "IM")                           \
    M(LEAF, Email, "email")

// Only EnderDest in Dest refers to this type, so a member added here does not change the emitter's
// address, which has TEnderEmi.
#define NFE400_TEndereco(M)     \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")           \
    M(LEAF, CEP, "CEP")         \
    M(LEAF, CPais, "cPais")     \
    M(LEAF, XPais, "xPais")     \
    M(LEAF, Fone, "fone")

// Identity and address are flat in this type: the street is Retirada and then XLgr, with no
// address group between them as in Emit and Dest. It also lacks CEP, CPais, XPais and Fone, so
// code shared with the other two address types cannot rely on those.
#define NFE400_TLocal(M)        \
    M(LEAF, CNPJ, "CNPJ")       \
    M(LEAF, CPF, "CPF")         \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")

#define NFE400_AutXML(M)  \
    M(LEAF, CNPJ, "CNPJ") \
    M(LEAF, CPF, "CPF")

// NItem is an attribute holding the item's own number as text. It is independent of the position
// in DetList, so use NItem when reporting an item to a user or matching it with another document.
#define NFE400_Det(M)                                    \
    M(ATTR, NItem, "nItem")                              \
    M(GROUP, Prod, "prod", Prod)                         \
    M(GROUP, Imposto, "imposto", Imposto)                \
    M(GROUP, ImpostoDevol, "impostoDevol", ImpostoDevol) \
    M(LEAF, InfAdProd, "infAdProd")

// NVE repeats but holds bare text, so its TEXTLIST row names a list type and no item type. Nothing
// here computes or checks amounts: with a QCom of "3.0000" and a VUnCom of "2.50", a document
// would normally give a VProd of "7.50", but the binding returns whatever text is there. The
// commercial and the taxable unit have separate quantities and prices, so QCom must not be paired
// with VUnTrib.
#define NFE400_Prod(M)                                        \
    M(LEAF, CProd, "cProd")                                   \
    M(LEAF, CEAN, "cEAN")                                     \
    M(LEAF, XProd, "xProd")                                   \
    M(LEAF, NCM, "NCM")                                       \
    M(TEXTLIST, NVE, "NVE", NVEList)                          \
    M(LEAF, CEST, "CEST")                                     \
    M(LEAF, IndEscala, "indEscala")                           \
    M(LEAF, CNPJFab, "CNPJFab")                               \
    M(LEAF, CBenef, "cBenef")                                 \
    M(LEAF, EXTIPI, "EXTIPI")                                 \
    M(LEAF, CFOP, "CFOP")                                     \
    M(LEAF, UCom, "uCom")                                     \
    M(LEAF, QCom, "qCom")                                     \
    M(LEAF, VUnCom, "vUnCom")                                 \
    M(LEAF, VProd, "vProd")                                   \
    M(LEAF, CEANTrib, "cEANTrib")                             \
    M(LEAF, UTrib, "uTrib")                                   \
    M(LEAF, QTrib, "qTrib")                                   \
    M(LEAF, VUnTrib, "vUnTrib")                               \
    M(LEAF, VFrete, "vFrete")                                 \
    M(LEAF, VSeg, "vSeg")                                     \
    M(LEAF, VDesc, "vDesc")                                   \
    M(LEAF, VOutro, "vOutro")                                 \
    M(LEAF, IndTot, "indTot")                                 \
    M(GROUP, DI, "DI", DI)                                    \
    M(LIST, DetExport, "detExport", DetExportList, DetExport) \
    M(LEAF, XPed, "xPed")                                     \
    M(LEAF, NItemPed, "nItemPed")                             \
    M(LEAF, NFCI, "nFCI")                                     \
    M(LIST, Rastro, "rastro", RastroList, Rastro)             \
    M(GROUP, VeicProd, "veicProd", VeicProd)                  \
    M(GROUP, Med, "med", Med)                                 \
    M(LIST, Arma, "arma", ArmaList, Arma)                     \
    M(GROUP, Comb, "comb", Comb)                              \
    M(LEAF, NRECOPI, "nRECOPI")

// In the row that Prod has for this type, the first DI is the accessor, the quoted one is the tag
// and the last is the type. Many rows repeat one word in this way, so change the right position
// when renaming: the tag is bound to the document and must stay.
#define NFE400_DI(M)                      \
    M(LEAF, NDI, "nDI")                   \
    M(LEAF, DDI, "dDI")                   \
    M(LEAF, XLocDesemb, "xLocDesemb")     \
    M(LEAF, UFDesemb, "UFDesemb")         \
    M(LEAF, DDesemb, "dDesemb")           \
    M(LEAF, TpViaTransp, "tpViaTransp")   \
    M(LEAF, VAFRMM, "vAFRMM")             \
    M(LEAF, TpIntermedio, "tpIntermedio") \
    M(LEAF, CNPJ, "CNPJ")                 \
    M(LEAF, UFTerceiro, "UFTerceiro")     \
    M(LEAF, CExportador, "cExportador")   \
    M(GROUP, Adi, "adi", Adi)

// NDraw also exists in DetExport. The two have the same tag under different parents, so a tag name
// alone does not identify a value in this layout.
#define NFE400_Adi(M)                   \
    M(LEAF, NAdicao, "nAdicao")         \
    M(LEAF, NSeqAdic, "nSeqAdic")       \
    M(LEAF, CFabricante, "cFabricante") \
    M(LEAF, VDescDI, "vDescDI")         \
    M(LEAF, NDraw, "nDraw")

// Both members are optional, so an item may carry NDraw without ExportInd; test for the group
// before reading the values under it.
#define NFE400_DetExport(M)                     \
    M(LEAF, NDraw, "nDraw")                     \
    M(GROUP, ExportInd, "exportInd", ExportInd)

// ChNFe is the key of another document, the one that covers the export, whereas the ChNFe in
// InfProt is the key of this document.
#define NFE400_ExportInd(M)     \
    M(LEAF, NRE, "nRE")         \
    M(LEAF, ChNFe, "chNFe")     \
    M(LEAF, QExport, "qExport")

// A product may be spread over several lots, which is why Prod holds a list of these. QLote is the
// lot's share: 10 units can appear as one item with 6 and another with 4.
#define NFE400_Rastro(M)      \
    M(LEAF, NLote, "nLote")   \
    M(LEAF, QLote, "qLote")   \
    M(LEAF, DFab, "dFab")     \
    M(LEAF, DVal, "dVal")     \
    M(LEAF, CAgreg, "cAgreg")

// CCor and CCorDENATRAN are different codes for the colour and are not interchangeable. PesoL,
// PesoB and NSerie are reused as names elsewhere, the first two in Vol and the last in Arma, so
// keep the parent in mind when searching for them.
#define NFE400_VeicProd(M)                \
    M(LEAF, TpOp, "tpOp")                 \
    M(LEAF, Chassi, "chassi")             \
    M(LEAF, CCor, "cCor")                 \
    M(LEAF, XCor, "xCor")                 \
    M(LEAF, Pot, "pot")                   \
    M(LEAF, Cilin, "cilin")               \
    M(LEAF, PesoL, "pesoL")               \
    M(LEAF, PesoB, "pesoB")               \
    M(LEAF, NSerie, "nSerie")             \
    M(LEAF, TpComb, "tpComb")             \
    M(LEAF, NMotor, "nMotor")             \
    M(LEAF, CMT, "CMT")                   \
    M(LEAF, Dist, "dist")                 \
    M(LEAF, AnoMod, "anoMod")             \
    M(LEAF, AnoFab, "anoFab")             \
    M(LEAF, TpPint, "tpPint")             \
    M(LEAF, TpVeic, "tpVeic")             \
    M(LEAF, EspVeic, "espVeic")           \
    M(LEAF, VIN, "VIN")                   \
    M(LEAF, CondVeic, "condVeic")         \
    M(LEAF, CMod, "cMod")                 \
    M(LEAF, CCorDENATRAN, "cCorDENATRAN") \
    M(LEAF, Lota, "lota")                 \
    M(LEAF, TpRest, "tpRest")

#define NFE400_Med(M)                   \
    M(LEAF, CProdANVISA, "cProdANVISA") \
    M(LEAF, VPMC, "vPMC")

// One item describes one weapon, since NSerie and NCano belong to a single piece. Two weapons of
// the same product therefore need two items in ArmaList.
#define NFE400_Arma(M)        \
    M(LEAF, TpArma, "tpArma") \
    M(LEAF, NSerie, "nSerie") \
    M(LEAF, NCano, "nCano")   \
    M(LEAF, Descr, "descr")

// PGNn and PGNi differ only in the last letter, and its lower case is part of both the accessor
// and the tag. CIDE and Encerrante are optional groups, so their presence has to be tested apart
// from that of Comb.
#define NFE400_Comb(M)                             \
    M(LEAF, CProdANP, "cProdANP")                  \
    M(LEAF, DescANP, "descANP")                    \
    M(LEAF, PGLP, "pGLP")                          \
    M(LEAF, PGNn, "pGNn")                          \
    M(LEAF, PGNi, "pGNi")                          \
    M(LEAF, VPart, "vPart")                        \
    M(LEAF, CODIF, "CODIF")                        \
    M(LEAF, QTemp, "qTemp")                        \
    M(LEAF, UFCons, "UFCons")                      \
    M(GROUP, CIDE, "CIDE", CIDE)                   \
    M(GROUP, Encerrante, "encerrante", Encerrante)

#define NFE400_CIDE(M)              \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCIDE, "vCIDE")

// VEncIni and VEncFin are meter readings, not money, although many members starting with V are
// amounts. Their difference is the quantity supplied: 1500.000 to 1540.000 means 40.000.
#define NFE400_Encerrante(M)    \
    M(LEAF, NBico, "nBico")     \
    M(LEAF, NBomba, "nBomba")   \
    M(LEAF, NTanque, "nTanque") \
    M(LEAF, VEncIni, "vEncIni") \
    M(LEAF, VEncFin, "vEncFin")

// The tag "IPI" maps to the type TIpi here, but to the type IPI in ImpostoDevol. Writing IPI as
// the type in this row would bind an interface that has only VIPIDevol. PISST and COFINSST are
// siblings of PIS and COFINS, so a reader that looks only inside those two misses them.
#define NFE400_Imposto(M)                          \
    M(LEAF, VTotTrib, "vTotTrib")                  \
    M(GROUP, ICMS, "ICMS", ICMS)                   \
    M(GROUP, IPI, "IPI", TIpi)                     \
    M(GROUP, II, "II", II)                         \
    M(GROUP, ISSQN, "ISSQN", ISSQN)                \
    M(GROUP, PIS, "PIS", PIS)                      \
    M(GROUP, PISST, "PISST", PISST)                \
    M(GROUP, COFINS, "COFINS", COFINS)             \
    M(GROUP, COFINSST, "COFINSST", COFINSST)       \
    M(GROUP, ICMSUFDest, "ICMSUFDest", ICMSUFDest)

// These 17 groups are alternatives, and an item uses one of them. The rows carry no mark for the
// choice, so callers must test for presence, and a new variant needs a row here, a NODE row and a
// member macro. Orig is repeated inside the variants and cannot be read from this level.
#define NFE400_ICMS(M)                          \
    M(GROUP, ICMS00, "ICMS00", ICMS00)          \
    M(GROUP, ICMS10, "ICMS10", ICMS10)          \
    M(GROUP, ICMS20, "ICMS20", ICMS20)          \
    M(GROUP, ICMS30, "ICMS30", ICMS30)          \
    M(GROUP, ICMS40, "ICMS40", ICMS40)          \
    M(GROUP, ICMS51, "ICMS51", ICMS51)          \
    M(GROUP, ICMS60, "ICMS60", ICMS60)          \
    M(GROUP, ICMS70, "ICMS70", ICMS70)          \
    M(GROUP, ICMS90, "ICMS90", ICMS90)          \
    M(GROUP, ICMSPart, "ICMSPart", ICMSPart)    \
    M(GROUP, ICMSST, "ICMSST", ICMSST)          \
    M(GROUP, ICMSSN101, "ICMSSN101", ICMSSN101) \
    M(GROUP, ICMSSN102, "ICMSSN102", ICMSSN102) \
    M(GROUP, ICMSSN201, "ICMSSN201", ICMSSN201) \
    M(GROUP, ICMSSN202, "ICMSSN202", ICMSSN202) \
    M(GROUP, ICMSSN500, "ICMSSN500", ICMSSN500) \
    M(GROUP, ICMSSN900, "ICMSSN900", ICMSSN900)

// Rates are written as percentages, not fractions: a VBC of 1000.00 with a PICMS of 18.00 gives a
// VICMS of 180.00. PFCP and VFCP come without a VBCFCP here, unlike in ICMS10, ICMS20, ICMS51,
// ICMS70 and ICMS90, so shared code cannot expect that base.
#define NFE400_ICMS00(M)    \
    M(LEAF, Orig, "orig")   \
    M(LEAF, CST, "CST")     \
    M(LEAF, ModBC, "modBC") \
    M(LEAF, VBC, "vBC")     \
    M(LEAF, PICMS, "pICMS") \
    M(LEAF, VICMS, "vICMS") \
    M(LEAF, PFCP, "pFCP")   \
    M(LEAF, VFCP, "vFCP")

// The suffix ST separates the second calculation from the first, and VICMSST is net of VICMS. With
// a VBC of 1000.00 and a PICMS of 18, VICMS is 180.00; a PMVAST of 40 raises VBCST to 1400.00, 18
// percent of that is 252.00, and VICMSST is 252.00 - 180.00 = 72.00.
#define NFE400_ICMS10(M)          \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMS, "vICMS")       \
    M(LEAF, VBCFCP, "vBCFCP")     \
    M(LEAF, PFCP, "pFCP")         \
    M(LEAF, VFCP, "vFCP")         \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")   \
    M(LEAF, VBCFCPST, "vBCFCPST") \
    M(LEAF, PFCPST, "pFCPST")     \
    M(LEAF, VFCPST, "vFCPST")

#define NFE400_ICMS20(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, ModBC, "modBC")           \
    M(LEAF, PRedBC, "pRedBC")         \
    M(LEAF, VBC, "vBC")               \
    M(LEAF, PICMS, "pICMS")           \
    M(LEAF, VICMS, "vICMS")           \
    M(LEAF, VBCFCP, "vBCFCP")         \
    M(LEAF, PFCP, "pFCP")             \
    M(LEAF, VFCP, "vFCP")             \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// Only the ST calculation is present: there is no VBC, PICMS or VICMS. Code shared with ICMS10 has
// to treat those as not available in this type.
#define NFE400_ICMS30(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, ModBCST, "modBCST")       \
    M(LEAF, PMVAST, "pMVAST")         \
    M(LEAF, PRedBCST, "pRedBCST")     \
    M(LEAF, VBCST, "vBCST")           \
    M(LEAF, PICMSST, "pICMSST")       \
    M(LEAF, VICMSST, "vICMSST")       \
    M(LEAF, VBCFCPST, "vBCFCPST")     \
    M(LEAF, PFCPST, "pFCPST")         \
    M(LEAF, VFCPST, "vFCPST")         \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// The name of the type is not the value of CST. This group also carries the codes 41 and 50, so
// read CST instead of deriving it from the tag. There is no VBC or VICMS to add to a total.
#define NFE400_ICMS40(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// VICMS is what remains after the deferral, and VICMSOp is the amount before it. With a VBC of
// 1000.00 and a PICMS of 18, VICMSOp is 180.00; a PDif of 50 makes VICMSDif 90.00 and leaves a
// VICMS of 90.00. Adding up VICMSOp in place of VICMS would overstate the tax.
#define NFE400_ICMS51(M)          \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, PRedBC, "pRedBC")     \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMSOp, "vICMSOp")   \
    M(LEAF, PDif, "pDif")         \
    M(LEAF, VICMSDif, "vICMSDif") \
    M(LEAF, VICMS, "vICMS")       \
    M(LEAF, VBCFCP, "vBCFCP")     \
    M(LEAF, PFCP, "pFCP")         \
    M(LEAF, VFCP, "vFCP")

// The members ending in Ret report tax withheld in an earlier operation. They are not part of the
// tax charged by this document, so do not add VICMSSTRet to the VICMSST of other items.
#define NFE400_ICMS60(M)                \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CST, "CST")                 \
    M(LEAF, VBCSTRet, "vBCSTRet")       \
    M(LEAF, PST, "pST")                 \
    M(LEAF, VICMSSTRet, "vICMSSTRet")   \
    M(LEAF, VBCFCPSTRet, "vBCFCPSTRet") \
    M(LEAF, PFCPSTRet, "pFCPSTRet")     \
    M(LEAF, VFCPSTRet, "vFCPSTRet")

// This is the ICMS10 list with PRedBC, VICMSDeson and MotDesICMS added, so VBC is the reduced
// base, as in ICMS20, while VICMSST is worked out as in ICMS10.
#define NFE400_ICMS70(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, ModBC, "modBC")           \
    M(LEAF, PRedBC, "pRedBC")         \
    M(LEAF, VBC, "vBC")               \
    M(LEAF, PICMS, "pICMS")           \
    M(LEAF, VICMS, "vICMS")           \
    M(LEAF, VBCFCP, "vBCFCP")         \
    M(LEAF, PFCP, "pFCP")             \
    M(LEAF, VFCP, "vFCP")             \
    M(LEAF, ModBCST, "modBCST")       \
    M(LEAF, PMVAST, "pMVAST")         \
    M(LEAF, PRedBCST, "pRedBCST")     \
    M(LEAF, VBCST, "vBCST")           \
    M(LEAF, PICMSST, "pICMSST")       \
    M(LEAF, VICMSST, "vICMSST")       \
    M(LEAF, VBCFCPST, "vBCFCPST")     \
    M(LEAF, PFCPST, "pFCPST")         \
    M(LEAF, VFCPST, "vFCPST")         \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// The members are the same 21 as in ICMS70, but VBC comes before PRedBC here. The order follows
// the schema, so do not align the two lists with each other.
#define NFE400_ICMS90(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, ModBC, "modBC")           \
    M(LEAF, VBC, "vBC")               \
    M(LEAF, PRedBC, "pRedBC")         \
    M(LEAF, PICMS, "pICMS")           \
    M(LEAF, VICMS, "vICMS")           \
    M(LEAF, VBCFCP, "vBCFCP")         \
    M(LEAF, PFCP, "pFCP")             \
    M(LEAF, VFCP, "vFCP")             \
    M(LEAF, ModBCST, "modBCST")       \
    M(LEAF, PMVAST, "pMVAST")         \
    M(LEAF, PRedBCST, "pRedBCST")     \
    M(LEAF, VBCST, "vBCST")           \
    M(LEAF, PICMSST, "pICMSST")       \
    M(LEAF, VICMSST, "vICMSST")       \
    M(LEAF, VBCFCPST, "vBCFCPST")     \
    M(LEAF, PFCPST, "pFCPST")         \
    M(LEAF, VFCPST, "vFCPST")         \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// CST is 10 or 90 here, values that also occur in ICMS10 and ICMS90, so CST alone does not tell
// which group an item uses; the tag does. PBCOp and UFST exist only in this type, and there are no
// FCP members.
#define NFE400_ICMSPart(M)        \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PRedBC, "pRedBC")     \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMS, "vICMS")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")   \
    M(LEAF, PBCOp, "pBCOp")       \
    M(LEAF, UFST, "UFST")

// This group is named by its tag, not by a CST value, and its values come in two pairs, one ending
// in Ret and one in Dest. It should not be confused with the member VICMSST, which it does not
// have.
#define NFE400_ICMSST(M)                \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CST, "CST")                 \
    M(LEAF, VBCSTRet, "vBCSTRet")       \
    M(LEAF, VICMSSTRet, "vICMSSTRet")   \
    M(LEAF, VBCSTDest, "vBCSTDest")     \
    M(LEAF, VICMSSTDest, "vICMSSTDest")

// The six ICMSSN types have CSOSN where the other variants have CST, so code that reads CST from
// whichever variant is present needs a second branch. No base is listed here, so VCredICMSSN
// cannot be recomputed from PCredSN within this type.
#define NFE400_ICMSSN101(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, PCredSN, "pCredSN")         \
    M(LEAF, VCredICMSSN, "vCredICMSSN")

// CSOSN may also be 103, 300 or 400 in this group; the tag names only the first of its codes. No
// amounts are present at all.
#define NFE400_ICMSSN102(M) \
    M(LEAF, Orig, "orig")   \
    M(LEAF, CSOSN, "CSOSN")

// These are the members of ICMSSN202 followed by PCredSN and VCredICMSSN. A change to the ST
// members has to be made in both lists.
#define NFE400_ICMSSN201(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, ModBCST, "modBCST")         \
    M(LEAF, PMVAST, "pMVAST")           \
    M(LEAF, PRedBCST, "pRedBCST")       \
    M(LEAF, VBCST, "vBCST")             \
    M(LEAF, PICMSST, "pICMSST")         \
    M(LEAF, VICMSST, "vICMSST")         \
    M(LEAF, VBCFCPST, "vBCFCPST")       \
    M(LEAF, PFCPST, "pFCPST")           \
    M(LEAF, VFCPST, "vFCPST")           \
    M(LEAF, PCredSN, "pCredSN")         \
    M(LEAF, VCredICMSSN, "vCredICMSSN")

// CSOSN may be 202 or 203, so it has to be read, not taken from the tag. Without PCredSN and
// VCredICMSSN, this type offers no credit to the buyer.
#define NFE400_ICMSSN202(M)       \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CSOSN, "CSOSN")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")   \
    M(LEAF, VBCFCPST, "vBCFCPST") \
    M(LEAF, PFCPST, "pFCPST")     \
    M(LEAF, VFCPST, "vFCPST")

// Apart from CSOSN in place of CST, the list equals ICMS60, and the same caution holds: the Ret
// members report earlier tax and not tax charged here.
#define NFE400_ICMSSN500(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, VBCSTRet, "vBCSTRet")       \
    M(LEAF, PST, "pST")                 \
    M(LEAF, VICMSSTRet, "vICMSSTRet")   \
    M(LEAF, VBCFCPSTRet, "vBCFCPSTRet") \
    M(LEAF, PFCPSTRet, "pFCPSTRet")     \
    M(LEAF, VFCPSTRet, "vFCPSTRet")

// Compared with ICMS90, the members VBCFCP, PFCP and VFCP are missing although their ST
// counterparts are present, and so are VICMSDeson and MotDesICMS. PCredSN and VCredICMSSN come
// last instead.
#define NFE400_ICMSSN900(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, ModBC, "modBC")             \
    M(LEAF, VBC, "vBC")                 \
    M(LEAF, PRedBC, "pRedBC")           \
    M(LEAF, PICMS, "pICMS")             \
    M(LEAF, VICMS, "vICMS")             \
    M(LEAF, ModBCST, "modBCST")         \
    M(LEAF, PMVAST, "pMVAST")           \
    M(LEAF, PRedBCST, "pRedBCST")       \
    M(LEAF, VBCST, "vBCST")             \
    M(LEAF, PICMSST, "pICMSST")         \
    M(LEAF, VICMSST, "vICMSST")         \
    M(LEAF, VBCFCPST, "vBCFCPST")       \
    M(LEAF, PFCPST, "pFCPST")           \
    M(LEAF, VFCPST, "vFCPST")           \
    M(LEAF, PCredSN, "pCredSN")         \
    M(LEAF, VCredICMSSN, "vCredICMSSN")

// IPITrib and IPINT are alternatives, and CST is found inside whichever one is present. CEnq
// stands outside them, so it can be read without knowing which applies.
#define NFE400_TIpi(M)                    \
    M(LEAF, CNPJProd, "CNPJProd")         \
    M(LEAF, CSelo, "cSelo")               \
    M(LEAF, QSelo, "qSelo")               \
    M(LEAF, CEnq, "cEnq")                 \
    M(GROUP, IPITrib, "IPITrib", IPITrib) \
    M(GROUP, IPINT, "IPINT", IPINT)

#define NFE400_IPITrib(M)   \
    M(LEAF, CST, "CST")     \
    M(LEAF, VBC, "vBC")     \
    M(LEAF, PIPI, "pIPI")   \
    M(LEAF, QUnid, "qUnid") \
    M(LEAF, VUnid, "vUnid") \
    M(LEAF, VIPI, "vIPI")

// CST is the only member, yet the type is needed because the document wraps that element in its
// own "IPINT" group; TIpi itself has no CST.
#define NFE400_IPINT(M) \
    M(LEAF, CST, "CST")

// No rate is listed, so VII cannot be recomputed from VBC; take the amount from the document.
#define NFE400_II(M)              \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, VDespAdu, "vDespAdu") \
    M(LEAF, VII, "vII")           \
    M(LEAF, VIOF, "vIOF")

// The four groups are alternatives. CST and VPIS sit inside them, not at this level, and PISNT has
// no VPIS, so code that sums VPIS must count that case as zero.
#define NFE400_PIS(M)                     \
    M(GROUP, PISAliq, "PISAliq", PISAliq) \
    M(GROUP, PISQtde, "PISQtde", PISQtde) \
    M(GROUP, PISNT, "PISNT", PISNT)       \
    M(GROUP, PISOutr, "PISOutr", PISOutr)

// The rate is a percentage: a VBC of 500.00 with a PPIS of 1.65 gives a VPIS of 8.25.
#define NFE400_PISAliq(M) \
    M(LEAF, CST, "CST")   \
    M(LEAF, VBC, "vBC")   \
    M(LEAF, PPIS, "pPIS") \
    M(LEAF, VPIS, "vPIS")

// The rate is an amount of money per unit: a QBCProd of 100 with a VAliqProd of 0.05 gives a VPIS
// of 5.00. Dividing it by 100 as if it were a percentage would be wrong.
#define NFE400_PISQtde(M)           \
    M(LEAF, CST, "CST")             \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VPIS, "vPIS")

#define NFE400_PISNT(M) \
    M(LEAF, CST, "CST")

// Both calculations are listed, but a document fills one pair: VBC with PPIS, or QBCProd with
// VAliqProd. Check which pair is present before recomputing VPIS.
#define NFE400_PISOutr(M)           \
    M(LEAF, CST, "CST")             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PPIS, "pPIS")           \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VPIS, "vPIS")

// The members are those of PISOutr without CST, so a routine that takes its case from CST cannot
// be reused here; the case shows only in which pair of values is present.
#define NFE400_PISST(M)             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PPIS, "pPIS")           \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VPIS, "vPIS")

// This branch mirrors PIS type by type, with PCOFINS and VCOFINS in place of PPIS and VPIS. A
// structural change on one side usually has to be repeated on the other.
#define NFE400_COFINS(M)                           \
    M(GROUP, COFINSAliq, "COFINSAliq", COFINSAliq) \
    M(GROUP, COFINSQtde, "COFINSQtde", COFINSQtde) \
    M(GROUP, COFINSNT, "COFINSNT", COFINSNT)       \
    M(GROUP, COFINSOutr, "COFINSOutr", COFINSOutr)

// The same VBC of 500.00 as in the PISAliq example, with a PCOFINS of 7.60, gives a VCOFINS of
// 38.00.
#define NFE400_COFINSAliq(M)    \
    M(LEAF, CST, "CST")         \
    M(LEAF, VBC, "vBC")         \
    M(LEAF, PCOFINS, "pCOFINS") \
    M(LEAF, VCOFINS, "vCOFINS")

// QBCProd and VAliqProd have the same names as in PISQtde, but VAliqProd is the rate of this
// contribution, so the two values must not be swapped or shared.
#define NFE400_COFINSQtde(M)        \
    M(LEAF, CST, "CST")             \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCOFINS, "vCOFINS")

#define NFE400_COFINSNT(M) \
    M(LEAF, CST, "CST")

// As in PISOutr, one of the two pairs is filled: VBC with PCOFINS, or QBCProd with VAliqProd.
#define NFE400_COFINSOutr(M)        \
    M(LEAF, CST, "CST")             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PCOFINS, "pCOFINS")     \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCOFINS, "vCOFINS")

// There is no CST here, as in PISST, so the pair that is present has to be detected from the
// members themselves.
#define NFE400_COFINSST(M)          \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PCOFINS, "pCOFINS")     \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCOFINS, "vCOFINS")

// VAliq is a percentage despite its initial V: a VBC of 300.00 with a VAliq of 5.00 gives a VISSQN
// of 15.00. CMunFG and CMun may name different municipalities, so neither can stand in for the
// other.
#define NFE400_ISSQN(M)                   \
    M(LEAF, VBC, "vBC")                   \
    M(LEAF, VAliq, "vAliq")               \
    M(LEAF, VISSQN, "vISSQN")             \
    M(LEAF, CMunFG, "cMunFG")             \
    M(LEAF, CListServ, "cListServ")       \
    M(LEAF, VDeducao, "vDeducao")         \
    M(LEAF, VOutro, "vOutro")             \
    M(LEAF, VDescIncond, "vDescIncond")   \
    M(LEAF, VDescCond, "vDescCond")       \
    M(LEAF, VISSRet, "vISSRet")           \
    M(LEAF, IndISS, "indISS")             \
    M(LEAF, CServico, "cServico")         \
    M(LEAF, CMun, "cMun")                 \
    M(LEAF, CPais, "cPais")               \
    M(LEAF, NProcesso, "nProcesso")       \
    M(LEAF, IndIncentivo, "indIncentivo")

// The difference between the two rates is split by PICMSInterPart. With a base of 1000.00, a
// PICMSUFDest of 18 and a PICMSInter of 12, the difference is 60.00; a PICMSInterPart of 80 puts
// 48.00 in VICMSUFDest and 12.00 in VICMSUFRemet, while 100 puts all of it in the first.
#define NFE400_ICMSUFDest(M)                  \
    M(LEAF, VBCUFDest, "vBCUFDest")           \
    M(LEAF, VBCFCPUFDest, "vBCFCPUFDest")     \
    M(LEAF, PFCPUFDest, "pFCPUFDest")         \
    M(LEAF, PICMSUFDest, "pICMSUFDest")       \
    M(LEAF, PICMSInter, "pICMSInter")         \
    M(LEAF, PICMSInterPart, "pICMSInterPart") \
    M(LEAF, VFCPUFDest, "vFCPUFDest")         \
    M(LEAF, VICMSUFDest, "vICMSUFDest")       \
    M(LEAF, VICMSUFRemet, "vICMSUFRemet")

// PDevol is the percentage of goods returned. The IPI group below it holds the returned amount and
// is unrelated to the group with the same tag under Imposto.
#define NFE400_ImpostoDevol(M) \
    M(LEAF, PDevol, "pDevol")  \
    M(GROUP, IPI, "IPI", IPI)

// The type has one member because the document wraps "vIPIDevol" in an "IPI" element. Do not merge
// it with TIpi: the two share a tag but no member.
#define NFE400_IPI(M)               \
    M(LEAF, VIPIDevol, "vIPIDevol")

// ISSQNtot and RetTrib are optional, so test for them before reading; ICMSTot is the group that a
// document has to carry.
#define NFE400_Total(M)                      \
    M(GROUP, ICMSTot, "ICMSTot", ICMSTot)    \
    M(GROUP, ISSQNtot, "ISSQNtot", ISSQNtot) \
    M(GROUP, RetTrib, "retTrib", RetTrib)

// VNF is not the sum of all the members: discounts and relieved tax are subtracted, and VICMS,
// VPIS and VCOFINS are not added. With a VProd of 100.00, a VDesc of 10.00, a VST of 5.00, a
// VFrete of 8.00 and a VIPI of 3.00, VNF is 106.00. VST is the total of what the items call
// VICMSST, so a search by one name misses the other.
#define NFE400_ICMSTot(M)                 \
    M(LEAF, VBC, "vBC")                   \
    M(LEAF, VICMS, "vICMS")               \
    M(LEAF, VICMSDeson, "vICMSDeson")     \
    M(LEAF, VFCPUFDest, "vFCPUFDest")     \
    M(LEAF, VICMSUFDest, "vICMSUFDest")   \
    M(LEAF, VICMSUFRemet, "vICMSUFRemet") \
    M(LEAF, VFCP, "vFCP")                 \
    M(LEAF, VBCST, "vBCST")               \
    M(LEAF, VST, "vST")                   \
    M(LEAF, VFCPST, "vFCPST")             \
    M(LEAF, VFCPSTRet, "vFCPSTRet")       \
    M(LEAF, VProd, "vProd")               \
    M(LEAF, VFrete, "vFrete")             \
    M(LEAF, VSeg, "vSeg")                 \
    M(LEAF, VDesc, "vDesc")               \
    M(LEAF, VII, "vII")                   \
    M(LEAF, VIPI, "vIPI")                 \
    M(LEAF, VIPIDevol, "vIPIDevol")       \
    M(LEAF, VPIS, "vPIS")                 \
    M(LEAF, VCOFINS, "vCOFINS")           \
    M(LEAF, VOutro, "vOutro")             \
    M(LEAF, VNF, "vNF")                   \
    M(LEAF, VTotTrib, "vTotTrib")

// VISS totals what the items call VISSQN. VPIS and VCOFINS cover the services here, while the
// members with the same names in ICMSTot cover the goods, so a full total needs both groups.
#define NFE400_ISSQNtot(M)              \
    M(LEAF, VServ, "vServ")             \
    M(LEAF, VBC, "vBC")                 \
    M(LEAF, VISS, "vISS")               \
    M(LEAF, VPIS, "vPIS")               \
    M(LEAF, VCOFINS, "vCOFINS")         \
    M(LEAF, DCompet, "dCompet")         \
    M(LEAF, VDeducao, "vDeducao")       \
    M(LEAF, VOutro, "vOutro")           \
    M(LEAF, VDescIncond, "vDescIncond") \
    M(LEAF, VDescCond, "vDescCond")     \
    M(LEAF, VISSRet, "vISSRet")         \
    M(LEAF, CRegTrib, "cRegTrib")

// VIRRF and VRetPrev each come with a base, VBCIRRF and VBCRetPrev. The other three amounts have
// none, so they cannot be checked against a base within this type.
#define NFE400_RetTrib(M)             \
    M(LEAF, VRetPIS, "vRetPIS")       \
    M(LEAF, VRetCOFINS, "vRetCOFINS") \
    M(LEAF, VRetCSLL, "vRetCSLL")     \
    M(LEAF, VBCIRRF, "vBCIRRF")       \
    M(LEAF, VIRRF, "vIRRF")           \
    M(LEAF, VBCRetPrev, "vBCRetPrev") \
    M(LEAF, VRetPrev, "vRetPrev")

// VeicTransp is a single TVeiculo and Reboque a list of the same type, which is why TVeiculo has
// both a NODE and a LIST row among the classes. A member added to it appears for the vehicle and
// for its trailers.
#define NFE400_Transp(M)                                \
    M(LEAF, ModFrete, "modFrete")                       \
    M(GROUP, Transporta, "transporta", Transporta)      \
    M(GROUP, RetTransp, "retTransp", RetTransp)         \
    M(GROUP, VeicTransp, "veicTransp", TVeiculo)        \
    M(LIST, Reboque, "reboque", TVeiculoList, TVeiculo) \
    M(LEAF, Vagao, "vagao")                             \
    M(LEAF, Balsa, "balsa")                             \
    M(LIST, Vol, "vol", VolList, Vol)

// XEnder holds the whole street address as one text, with no separate number or district, so it
// cannot be mapped member by member to the address types.
#define NFE400_Transporta(M)  \
    M(LEAF, CNPJ, "CNPJ")     \
    M(LEAF, CPF, "CPF")       \
    M(LEAF, XNome, "xNome")   \
    M(LEAF, IE, "IE")         \
    M(LEAF, XEnder, "xEnder") \
    M(LEAF, XMun, "xMun")     \
    M(LEAF, UF, "UF")

// VICMSRet follows from VBCRet and PICMSRet, not from VServ: a VBCRet of 200.00 with a PICMSRet of
// 12 gives 24.00. CFOP belongs to the transport service and is separate from the CFOP of the
// products.
#define NFE400_RetTransp(M)       \
    M(LEAF, VServ, "vServ")       \
    M(LEAF, VBCRet, "vBCRet")     \
    M(LEAF, PICMSRet, "pICMSRet") \
    M(LEAF, VICMSRet, "vICMSRet") \
    M(LEAF, CFOP, "CFOP")         \
    M(LEAF, CMunFG, "cMunFG")

#define NFE400_TVeiculo(M)  \
    M(LEAF, Placa, "placa") \
    M(LEAF, UF, "UF")       \
    M(LEAF, RNTC, "RNTC")

// One item can stand for many packages, so the size of VolList is not the package count. Two items
// with a QVol of "10" and "2" mean 12 packages. Each item also has its own list of seals.
#define NFE400_Vol(M)                             \
    M(LEAF, QVol, "qVol")                         \
    M(LEAF, Esp, "esp")                           \
    M(LEAF, Marca, "marca")                       \
    M(LEAF, NVol, "nVol")                         \
    M(LEAF, PesoL, "pesoL")                       \
    M(LEAF, PesoB, "pesoB")                       \
    M(LIST, Lacres, "lacres", LacresList, Lacres)

// This is a NODE with a list and not a TEXTLIST like NVE, because the text sits in a child
// "nLacre" and not directly in the repeated "lacres" element.
#define NFE400_Lacres(M)      \
    M(LEAF, NLacre, "nLacre")

#define NFE400_Cobr(M)        \
    M(GROUP, Fat, "fat", Fat) \
    M(GROUP, Dup, "dup", Dup)

// VLiq is VOrig less VDesc: 100.00 with a discount of 10.00 leaves 90.00. VDesc here is the
// discount on the invoice and may differ from the VDesc in ICMSTot.
#define NFE400_Fat(M)       \
    M(LEAF, NFat, "nFat")   \
    M(LEAF, VOrig, "vOrig") \
    M(LEAF, VDesc, "vDesc") \
    M(LEAF, VLiq, "vLiq")

#define NFE400_Dup(M)       \
    M(LEAF, NDup, "nDup")   \
    M(LEAF, DVenc, "dVenc") \
    M(LEAF, VDup, "vDup")

#define NFE400_Pag(M)                  \
    M(GROUP, DetPag, "detPag", DetPag) \
    M(LEAF, VTroco, "vTroco")

// Card is optional and accompanies only some means of payment, so TPag has to be readable without
// it and the group must be tested for first.
#define NFE400_DetPag(M)         \
    M(LEAF, IndPag, "indPag")    \
    M(LEAF, TPag, "tPag")        \
    M(LEAF, VPag, "vPag")        \
    M(GROUP, Card, "card", Card)

// CNPJ identifies the payment institution here, not the emitter or the recipient of the document.
#define NFE400_Card(M)              \
    M(LEAF, TpIntegra, "tpIntegra") \
    M(LEAF, CNPJ, "CNPJ")           \
    M(LEAF, TBand, "tBand")         \
    M(LEAF, CAut, "cAut")

#define NFE400_InfAdic(M)                    \
    M(LEAF, InfAdFisco, "infAdFisco")        \
    M(LEAF, InfCpl, "infCpl")                \
    M(GROUP, ObsCont, "obsCont", ObsCont)    \
    M(GROUP, ObsFisco, "obsFisco", ObsFisco) \
    M(GROUP, ProcRef, "procRef", ProcRef)

// XCampo is an attribute that names the entry, and XTexto is the child element with its content.
// Binding XCampo as a LEAF would look for an element that the layout does not have.
#define NFE400_ObsCont(M)     \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

// The members equal those of ObsCont, but the type is separate, so routines for one do not accept
// the other directly.
#define NFE400_ObsFisco(M)    \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

#define NFE400_ProcRef(M)       \
    M(LEAF, NProc, "nProc")     \
    M(LEAF, IndProc, "indProc")

#define NFE400_Exporta(M)                 \
    M(LEAF, UFSaidaPais, "UFSaidaPais")   \
    M(LEAF, XLocExporta, "xLocExporta")   \
    M(LEAF, XLocDespacho, "xLocDespacho")

// XPed refers to the order for the whole document; Prod has an XPed of its own for a single item,
// and the two can differ.
#define NFE400_Compra(M)    \
    M(LEAF, XNEmp, "xNEmp") \
    M(LEAF, XPed, "xPed")   \
    M(LEAF, XCont, "xCont")

// The totals follow from one another: a QTotMes of 300 and a QTotAnt of 700 make a QTotGer of
// 1000, and a VFor of 500.00 less a VTotDed of 50.00 makes a VLiqFor of 450.00. The binding only
// returns the texts, so a caller that edits one value has to update the dependent ones.
#define NFE400_Cana(M)                            \
    M(LEAF, Safra, "safra")                       \
    M(LEAF, Ref, "ref")                           \
    M(LIST, ForDia, "forDia", ForDiaList, ForDia) \
    M(LEAF, QTotMes, "qTotMes")                   \
    M(LEAF, QTotAnt, "qTotAnt")                   \
    M(LEAF, QTotGer, "qTotGer")                   \
    M(GROUP, Deduc, "deduc", Deduc)               \
    M(LEAF, VFor, "vFor")                         \
    M(LEAF, VTotDed, "vTotDed")                   \
    M(LEAF, VLiqFor, "vLiqFor")

// Dia holds the day of the month, and days without a delivery need not appear. Deliveries on days
// 3 and 7 give two items, so take the day from Dia and not from the position in ForDiaList.
#define NFE400_ForDia(M)  \
    M(ATTR, Dia, "dia")   \
    M(LEAF, Qtde, "qtde")

#define NFE400_Deduc(M)   \
    M(LEAF, XDed, "xDed") \
    M(LEAF, VDed, "vDed")

// QrCode normally holds a web address whose parameters are joined by ampersands. That character
// must be escaped or put in a CDATA section whenever the text is written into XML by hand.
#define NFE400_InfNFeSupl(M)      \
    M(LEAF, QrCode, "qrCode")     \
    M(LEAF, UrlChave, "urlChave")

// Versao belongs to the protocol and is a different attribute from Versao in InfNFe and TNfeProc.
// Signature here would sign the protocol and is optional; it is not the signature of the invoice,
// which sits under TNFe.
#define NFE400_TProtNFe(M)                                                               \
    M(ATTR, Versao, "versao")                                                            \
    M(GROUP, InfProt, "infProt", InfProt)                                                \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

// A protocol is not by itself an approval, so CStat has to be read: "100" is an authorization,
// while a refusal such as "301" also arrives in a protocol. ChNFe should equal the Id of InfNFe
// without its "NFe" prefix, and DigVal should equal the digest in the invoice's signature, which
// links the protocol to the exact invoice.
#define NFE400_InfProt(M)         \
    M(ATTR, Id, "Id")             \
    M(LEAF, TpAmb, "tpAmb")       \
    M(LEAF, VerAplic, "verAplic") \
    M(LEAF, ChNFe, "chNFe")       \
    M(LEAF, DhRecbto, "dhRecbto") \
    M(LEAF, NProt, "nProt")       \
    M(LEAF, DigVal, "digVal")     \
    M(LEAF, CStat, "cStat")       \
    M(LEAF, XMotivo, "xMotivo")
