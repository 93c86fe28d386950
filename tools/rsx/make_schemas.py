#!/usr/bin/env python3
"""Writes rsx/<version>/RAWSX.xsd, our own stand-in schemas of the RAW XML exchange files.

Every element that the readers take and the writers write is declared, so that an element
nobody knows is refused; numbers the readers turn into keys and amounts are typed. Each
structural element holds the children of its tree (TREES) and no others; an element the
trees give no children holds text and inline markup only. Text blocks keep an open
content: their markup is read by prefix (alinea.*, tabel.*, tr*, td*).
The suffixes that the readers strip (.mop, .ro, .nvi, ...) are declared on every element
outside the contract info and the text markup; a tree holds them on its parts, groups, items
and quantities (SUFFIXED_IN_TREES) and where the lists name them. The trees are the same in
every version.

Run from the repository root after changing a list: tools/rsx/make_schemas.py
"""
import os

VERSIONS = ["1.4", "1.5", "1.6", "1.71"]
# Roots of each version; the call-off order exists from 1.71 on.
ROOTS = ["raw.bestek", "raw.overeenkomst", "raw.raamovereenkomst", "raw.stt.meer.minder",
         "raw.nvi", "raw.nvi.zop", "raw.nvi.mop", "raw.nvi.ro", "raw.inschrijvingsstaat",
         "raw.inschrijvingsstaat.raamovereenkomst", "raw.inschrijvingsstaat.meer.minder"]
ROOTS_FROM_171 = ["raw.deelopdracht.raamovereenkomst"]
CATALOGUE_ROOT = "dl3.compleet"

SUFFIXES = [".mop", ".ro", ".nvi", ".nvi.zop", ".nvi.ro", ".nvi.mop", ".meer.minder", ".do",
            ".ovk.mop", ".ovk.ro", ".verpl.mop", ".verpl.ro"]

# The part elements directly under a root.
ROOT_PARTS = ["dl2.compleet", "dl22.compleet", "dl22.vsub.compleet", "dl22.staart.compleet",
              "ins.stt.voorsubtot", "ins.stt.staart"]
SUFFIXED_ROOT_PARTS = ROOT_PARTS
PLAIN_ROOT_PARTS = ["dlx.koptekst", "dlx.voor.compleet", "dl0.compleet", "dl1.compleet",
                    "dl3.compleet", "dlx.na.compleet", "dlx.voor.inschrijving.compleet",
                    "ins.stt.voorblad", "raw.bijdrageformulier", "dlx.inschrijvingsbiljet",
                    "dlx.voorblad.inschrijvingsstaat", "dl21.compleet", "dl22.verkl.compleet"]

# Elements whose children are elements of this list (and text): the trees of the parts.
STRUCTURE = """
dl2.compleet dl21.compleet dl22.compleet dl22.vsub.compleet dl22.staart.compleet
dl22.verkl.compleet dl22.resultaatsverpl dl0.compleet dl1.compleet dlx.voor.compleet
dlx.na.compleet dlx.voor.inschrijving.compleet dlx.vrij.gedeelte dlx.paragraaf
dlx.paragraafaanduiding dlx.paragraafnaam dlx.paragraafnummer dlx.paragraafvoorloopnr
dlx.deel.naam
dl22.bpost.6cijfer.0 dl22.bpost.6cijfer.0.do dl22.bpost.6cijfer.0.meer.minder
dl22.bpost.6cijfer.0.nvi dl22.bpost.6cijfer.0.nvi.ro dl22.bpost.6cijfer.0.ro
dl22.bpost.6cijfer.volg dl22.bpost.6cijfer.volg.nvi dl22.bpost.tussenhoofd
dl22.bpost.tussenhoofd.nvi dl22.hoofdcode dl22.eenheid.res.verpl dl22.eenheid.res.verpl.ro
behoort.tot.raamovk deficode deficode.positie deficode.inhoud positie.nr inhoud.nr
werkcategorie.nr werkcategorie.naam subwerkcategorie.nr subwerkcategorie.naam
hoofdcode.volgnr cat.resultaatsbeschrijving cat.subwerkcategorie bouwstof.omschr
dl22.staart.1cijfer dl22.staart.2cijfer.ak dl22.staart.2cijfer.bijdrage
dl22.staart.2cijfer.bijdrage.nvi dl22.staart.2cijfer.ek dl22.staart.2cijfer.ek.nvi
dl22.staart.2cijfer.krt dl22.staart.2cijfer.krt.ro dl22.staart.2cijfer.stelpost
dl22.staart.2cijfer.stelpost.nvi dl22.staart.2cijfer.uk dl22.staart.2cijfer.wr
dl22.staart.6cijfer dl22.staart.6cijfer.0 dl22.staart.6cijfer.0.bijdrage
dl22.staart.6cijfer.0.bijdrage.nvi dl22.staart.6cijfer.0.bijdrage.nvi.ro
dl22.staart.6cijfer.0.bijdrage.ro dl22.staart.6cijfer.0.ek dl22.staart.6cijfer.0.ek.nvi
dl22.staart.6cijfer.0.ek.nvi.mop dl22.staart.6cijfer.0.stelpost
dl22.staart.6cijfer.0.stelpost.nvi dl22.staart.6cijfer.ak dl22.staart.6cijfer.ak.ro
dl22.staart.6cijfer.bijdrage dl22.staart.6cijfer.bijdrage.ro dl22.staart.6cijfer.ek
dl22.staart.6cijfer.ek.ovr dl22.staart.6cijfer.ek.tot dl22.staart.6cijfer.krt
dl22.staart.6cijfer.krt.ro dl22.staart.6cijfer.ovr dl22.staart.6cijfer.stelpost
dl22.staart.6cijfer.stelpost.nvi dl22.staart.6cijfer.tot dl22.staart.6cijfer.uk
dl22.staart.6cijfer.uk.ro dl22.staart.6cijfer.wr dl22.staart.6cijfer.wr.ro
dl22.staart.eenheid dl22.staart.eenheid.ro dl22.staart.tussenhfd
dl22.staart.tussenhfd.bijdrage dl22.staart.tussenhfd.ek dl22.staart.tussenhfd.stelpost
ins.stt.voorsubtot ins.stt.staart ins.stt.staart.ro ins.stt.voorblad ins.stt.bpost.6cijfer.0
ins.stt.bpost.6cijfer.0.ro ins.stt.meer.minder.bpost.6cijfer.0
ins.stt.meer.minder.staart.6cijfer.0.ak ins.stt.meer.minder.staart.6cijfer.0.bijdrage
ins.stt.meer.minder.staart.6cijfer.0.ek ins.stt.meer.minder.staart.6cijfer.0.stelpost
ins.stt.meer.minder.staart.6cijfer.0.uk ins.stt.meer.minder.staart.6cijfer.0.wr
ins.stt.ro.staart.6cijfer.0.ek ins.stt.ro.staart.6cijfer.0.ek.ovr
ins.stt.ro.staart.6cijfer.0.ek.tot ins.stt.ro.staart.6cijfer.0.stelpost
ins.stt.staart.6cijfer.0 ins.stt.staart.6cijfer.0.ak ins.stt.staart.6cijfer.0.ak.ro
ins.stt.staart.6cijfer.0.bijdrage ins.stt.staart.6cijfer.0.bijdrage.ro
ins.stt.staart.6cijfer.0.ek ins.stt.staart.6cijfer.0.ek.ovr ins.stt.staart.6cijfer.0.ek.tot
ins.stt.staart.6cijfer.0.krt ins.stt.staart.6cijfer.0.krt.ro ins.stt.staart.6cijfer.0.stelpost
ins.stt.staart.6cijfer.0.uk ins.stt.staart.6cijfer.0.uk.ro ins.stt.staart.6cijfer.0.wr
ins.stt.staart.6cijfer.0.wr.ro
bpl.hoofdstuk bpl.hoofdstuk0109 bpl.hoofdstuk1099 bpl.deelhoofdstuk bpl.paragraaf.hfd0109
bpl.paragraaf.hfd1099 bpl.paragraaf1 bpl.paragraaf2 bpl.artikel bpl.lid dl3.hoofdstuk
hoofdstuk.nr hoofdstuk.nr0109 hoofdstuk.nr1099 hoofdstuk.naam deelhoofdstuk.nr
deelhoofdstuk.naam paragraaf.nr1 paragraaf.nr2 paragraaf1.nr paragraaf2.nr paragraaf.naam
artikel.nr artikel.hoofd lid.nr
versie.informatie versie.datum versie.eigen.tekst versie.kenmerk.nieuw
versie.laatste.mutatie versie.status
eenheid bouwstof catalogus niet
"""

# Text blocks: any markup inside, the declared elements checked where they stand.
TEXT = """
dlx.koptekst dlx.paragraaftekst bpl.lidtekst raw.bijdrageformulier dlx.inschrijvingsbiljet
dlx.voorblad.inschrijvingsstaat inschrijvingsbiljet inschrijvingsstaat
voorblad.inschrijvingsstaat romptekst aanwijzings.tekst bestekschrijvers.invultekst
bestekschrijvers.vrijetekst deficode.inhoud.tekst dl22.tussenhfd.tekst dl22.staart.eindtekst
hoofdcode.hoofdtekst hoofdcode.tekstblok hoofdcode.titel.vastetekst
hoofdcode.titel.vrijetekst hoofdcode.vastetekst hoofdcode.vrijetekst
alinea.inschrijvingsdocument tabel tabel.eenvoudig tabel.uitgebreid table tr tr.eenvoudig
tr.uitgebreid td td.eenvoudig td.uitgebreid ul.catalogus ul.eenvoudig li li.eenvoudig
p a b i u em sup sub br tab
"""

# Numbers of items and tail items: at most six digits, as the key holds them.
ITEM_NUMBERS = """
dl22.bpost.nr6.0 dl22.bpost.nr6.volg dl22.bpost.tussenhoofdnr dl22.staart.nr
dl22.staart.nr6 dl22.staart.nr6.0 dl22.staart.nr6.0.bijdrage dl22.staart.nr6.0.ek
dl22.staart.nr6.0.stelpost dl22.staart.nr6.ak dl22.staart.nr6.ek.ovr dl22.staart.nr6.ek.tot
dl22.staart.nr6.krt dl22.staart.nr6.uk dl22.staart.nr6.wr dl22.staart.tussenhoofdnr
dl22.staart.tussenhoofdnr.bijdrage dl22.staart.tussenhoofdnr.ek
dl22.staart.tussenhoofdnr.stelpost
"""
ONE_DIGIT = "dl22.staart.nr1"
TWO_DIGITS = """
dl22.staart.nr2.ak dl22.staart.nr2.bijdrage dl22.staart.nr2.ek dl22.staart.nr2.krt
dl22.staart.nr2.krt.ro dl22.staart.nr2.stelpost dl22.staart.nr2.uk dl22.staart.nr2.wr
"""
# Quantities, prices, amounts and percentages: decimal numbers, or empty for none.
AMOUNTS = """
dl22.hoev.res.verpl dl22.hoev.res.verpl.do dl22.hoev.res.verpl.meer.minder
dl22.hoev.res.verpl.mop dl22.hoev.res.verpl.ro dl22.hoev.ter.inl dl22.prijs.per.eenheid
dl22.prijs.per.eenheid.do dl22.totaal.bedrag dl22.totaal.bedrag.do
dl22.staart.bijdrage.percentage dl22.staart.hoev.res.verpl dl22.staart.hoev.res.verpl.mop
dl22.staart.hoev.res.verpl.ro dl22.staart.hoev.res.verpl.stelpost
dl22.staart.hoev.res.verpl.stelpost.mop ins.stt.hoev.res.verpl
ins.stt.hoev.res.verpl.meer.minder ins.stt.hoev.res.verpl.ro ins.stt.prijs.per.eenheid
ins.stt.staart.hoev.res.verpl ins.stt.staart.hoev.res.verpl.meer.minder
ins.stt.staart.hoev.res.verpl.ro ins.stt.staart.hoev.res.verpl.stelpost ins.stt.totaal.bedrag
"""
# Quantities that may stand as xsi:nil="true": the fixed tail items of a 1.71 file (items
# 918870, 918880, 919990 and the 92, 93 and 94 items) carry no quantity but their kenmerk.
NILLABLE = "dl22.staart.hoev.res.verpl"

# The trees: the children each structural element may hold, in any order and number. A
# name stands for the names of its base (without suffix) that a tree holds; "@name" for a
# list of GROUPS. An element that a reader takes at several depths is listed under each
# parent.
GROUPS = {
    "numbers": ITEM_NUMBERS + ONE_DIGIT + " " + TWO_DIGITS,
    # What an item, a tail item or a bid-form row holds.
    "item": """@numbers romptekst dl22.eenheid.res.verpl dl22.staart.eenheid dl22.hoofdcode
        versie.informatie hoofdcode.hoofdtekst hoofdcode.tekstblok deficode behoort.tot.raamovk
        """ + AMOUNTS,
    "heading": "@numbers romptekst dl22.tussenhfd.tekst versie.informatie",
    "part": "dlx.deel.naam dlx.koptekst",
    "paragraphs": "@part dlx.paragraafvoorloopnr dlx.paragraaf",
    "tail.headings": """dl22.staart.1cijfer dl22.staart.2cijfer.ak dl22.staart.2cijfer.bijdrage
        dl22.staart.2cijfer.ek dl22.staart.2cijfer.krt dl22.staart.2cijfer.stelpost
        dl22.staart.2cijfer.uk dl22.staart.2cijfer.wr dl22.staart.tussenhfd
        dl22.staart.tussenhfd.bijdrage dl22.staart.tussenhfd.ek dl22.staart.tussenhfd.stelpost""",
    # Tail items that stand in the tail itself, and the groups of the others.
    "tail.fixed": """dl22.staart.6cijfer.0 dl22.staart.6cijfer.ak dl22.staart.6cijfer.ek.ovr
        dl22.staart.6cijfer.ek.tot dl22.staart.6cijfer.krt dl22.staart.6cijfer.ovr
        dl22.staart.6cijfer.tot dl22.staart.6cijfer.uk dl22.staart.6cijfer.wr""",
    "tail.groups": """dl22.staart.6cijfer dl22.staart.6cijfer.ek dl22.staart.6cijfer.stelpost
        dl22.staart.6cijfer.bijdrage""",
    "bid.tail": """ins.stt.staart.6cijfer.0 ins.stt.staart.6cijfer.0.ak
        ins.stt.staart.6cijfer.0.bijdrage ins.stt.staart.6cijfer.0.ek
        ins.stt.staart.6cijfer.0.ek.ovr ins.stt.staart.6cijfer.0.ek.tot
        ins.stt.staart.6cijfer.0.krt ins.stt.staart.6cijfer.0.stelpost
        ins.stt.staart.6cijfer.0.uk ins.stt.staart.6cijfer.0.wr
        ins.stt.meer.minder.staart.6cijfer.0.ak ins.stt.meer.minder.staart.6cijfer.0.bijdrage
        ins.stt.meer.minder.staart.6cijfer.0.ek ins.stt.meer.minder.staart.6cijfer.0.stelpost
        ins.stt.meer.minder.staart.6cijfer.0.uk ins.stt.meer.minder.staart.6cijfer.0.wr
        ins.stt.ro.staart.6cijfer.0.ek ins.stt.ro.staart.6cijfer.0.ek.ovr
        ins.stt.ro.staart.6cijfer.0.ek.tot ins.stt.ro.staart.6cijfer.0.stelpost""",
    "paragraph": "paragraaf.nr1 paragraaf.nr2 paragraaf1.nr paragraaf2.nr paragraaf.naam "
                 "versie.informatie bpl.artikel",
}

TREES = """
dl2.compleet: @part dl21.compleet dl22.compleet
dl21.compleet dl0.compleet dl1.compleet dlx.voor.compleet dlx.na.compleet
    dlx.voor.inschrijving.compleet dl22.verkl.compleet dlx.vrij.gedeelte: @paragraphs
dlx.paragraaf: dlx.paragraafnummer dlx.paragraafnaam dlx.paragraaftekst dlx.paragraafaanduiding
dlx.paragraafaanduiding: dlx.paragraafnummer dlx.paragraafnaam paragraaf2.nr
dl22.compleet: @part dl22.verkl.compleet dl22.vsub.compleet dl22.staart.compleet
dl22.vsub.compleet: @part dl22.bpost.tussenhoofd dl22.resultaatsverpl
dl22.resultaatsverpl: dl22.bpost.6cijfer.0 dl22.bpost.6cijfer.volg
dl22.bpost.6cijfer.0 dl22.bpost.6cijfer.volg: @item
dl22.bpost.tussenhoofd: @heading
dl22.staart.compleet: @part romptekst dl22.staart.eindtekst @tail.headings @tail.fixed
    @tail.groups
dl22.staart.1cijfer dl22.staart.2cijfer.ak dl22.staart.2cijfer.bijdrage dl22.staart.2cijfer.ek
    dl22.staart.2cijfer.krt dl22.staart.2cijfer.stelpost dl22.staart.2cijfer.uk
    dl22.staart.2cijfer.wr dl22.staart.tussenhfd dl22.staart.tussenhfd.bijdrage
    dl22.staart.tussenhfd.ek dl22.staart.tussenhfd.stelpost: @heading
dl22.staart.6cijfer: dl22.staart.6cijfer.0
dl22.staart.6cijfer.ek: dl22.staart.6cijfer.0.ek
dl22.staart.6cijfer.stelpost: dl22.staart.6cijfer.0.stelpost
dl22.staart.6cijfer.bijdrage: dl22.staart.6cijfer.0.bijdrage
dl22.staart.6cijfer.0 dl22.staart.6cijfer.ak dl22.staart.6cijfer.ek.ovr dl22.staart.6cijfer.ek.tot
    dl22.staart.6cijfer.krt dl22.staart.6cijfer.ovr dl22.staart.6cijfer.tot dl22.staart.6cijfer.uk
    dl22.staart.6cijfer.wr dl22.staart.6cijfer.0.ek dl22.staart.6cijfer.0.stelpost
    dl22.staart.6cijfer.0.bijdrage: @item
dl22.hoofdcode: werkcategorie.nr subwerkcategorie.nr hoofdcode.volgnr werkcategorie.naam
    subwerkcategorie.naam
versie.informatie: versie.jaarversie versie.datum versie.eigen.tekst versie.kenmerk.nieuw
    versie.laatste.mutatie versie.status
deficode: positie.nr inhoud.nr deficode.inhoud.tekst
ins.stt.voorblad: @part dlx.vrij.gedeelte voorblad.inschrijvingsstaat inschrijvingsstaat
ins.stt.voorsubtot: @part dl22.bpost.tussenhoofd ins.stt.bpost.6cijfer.0
    ins.stt.meer.minder.bpost.6cijfer.0
ins.stt.bpost.6cijfer.0 ins.stt.meer.minder.bpost.6cijfer.0: @item
ins.stt.staart: @part romptekst dl22.staart.eindtekst @tail.headings @bid.tail
ins.stt.staart.6cijfer.0 ins.stt.staart.6cijfer.0.ak ins.stt.staart.6cijfer.0.bijdrage
    ins.stt.staart.6cijfer.0.ek ins.stt.staart.6cijfer.0.ek.ovr ins.stt.staart.6cijfer.0.ek.tot
    ins.stt.staart.6cijfer.0.krt ins.stt.staart.6cijfer.0.stelpost ins.stt.staart.6cijfer.0.uk
    ins.stt.staart.6cijfer.0.wr ins.stt.meer.minder.staart.6cijfer.0.ak
    ins.stt.meer.minder.staart.6cijfer.0.bijdrage ins.stt.meer.minder.staart.6cijfer.0.ek
    ins.stt.meer.minder.staart.6cijfer.0.stelpost ins.stt.meer.minder.staart.6cijfer.0.uk
    ins.stt.meer.minder.staart.6cijfer.0.wr ins.stt.ro.staart.6cijfer.0.ek
    ins.stt.ro.staart.6cijfer.0.ek.ovr ins.stt.ro.staart.6cijfer.0.ek.tot
    ins.stt.ro.staart.6cijfer.0.stelpost: @item
dl3.compleet: @part bpl.hoofdstuk bpl.hoofdstuk0109 bpl.hoofdstuk1099
bpl.hoofdstuk0109: hoofdstuk.nr0109 hoofdstuk.nr hoofdstuk.naam versie.informatie
    bpl.paragraaf.hfd0109 bpl.paragraaf2
bpl.hoofdstuk1099: hoofdstuk.nr1099 hoofdstuk.nr hoofdstuk.naam versie.informatie
    bpl.deelhoofdstuk
bpl.hoofdstuk: hoofdstuk.nr hoofdstuk.nr0109 hoofdstuk.nr1099 hoofdstuk.naam versie.informatie
    bpl.deelhoofdstuk bpl.paragraaf.hfd0109 bpl.paragraaf2
bpl.deelhoofdstuk: deelhoofdstuk.nr deelhoofdstuk.naam versie.informatie bpl.paragraaf.hfd1099
    bpl.paragraaf1
bpl.paragraaf.hfd0109 bpl.paragraaf.hfd1099 bpl.paragraaf1 bpl.paragraaf2: @paragraph
bpl.artikel: artikel.nr artikel.hoofd versie.informatie bpl.lid
bpl.lid: lid.nr bpl.lidtekst versie.informatie
"""

# Elements of the catalogue of result descriptions, which comes in files of its own: they
# keep an open content of declared elements.
CATALOGUE_ONLY = """
cat.resultaatsbeschrijving cat.subwerkcategorie bouwstof.omschr eenheid bouwstof catalogus niet
deficode.positie deficode.inhoud
"""
# Base names that a tree holds with every suffix: parts, groups, items and quantities, which
# the writers and other programs name with the suffix of the document kind. Other children
# stand as the lists above name them.
SUFFIXED_IN_TREES = """
dl2.compleet dl21.compleet dl22.compleet dl22.vsub.compleet dl22.staart.compleet
dl22.resultaatsverpl dl22.bpost.6cijfer.0 dl22.bpost.6cijfer.volg dl22.bpost.tussenhoofd
dl22.staart.6cijfer dl22.staart.6cijfer.ek dl22.staart.6cijfer.stelpost
dl22.staart.6cijfer.bijdrage dl22.staart.6cijfer.0 dl22.staart.6cijfer.0.ek
dl22.staart.6cijfer.0.stelpost dl22.staart.6cijfer.0.bijdrage dl22.hoev.res.verpl
dl22.staart.hoev.res.verpl dl22.staart.hoev.res.verpl.stelpost ins.stt.voorsubtot
ins.stt.staart
"""
# What an element without children of its own may hold besides text.
INLINE = "br sup sub em b i u tab"

CONTRACT_FIELDS = ["versie.jaarversie", "raw.xml.versie", "raw.bestek.nr",
                   "raw.bestek.nr.additioneel", "raw.bestek.omschrijving",
                   "raw.contr.aangemaakt", "raw.contr.gewijzigd", "raw.code.licentiehouder"]

# Text-block elements with attributes that the readers take as numbers.
TYPED_TEXT = """  <xs:element name="alinea.paragraaf"><xs:complexType mixed="true"><xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence><xs:attribute name="inspring" type="decimalOrEmpty"/><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
  <xs:element name="col"><xs:complexType><xs:attribute name="width" type="decimalOrEmpty"/><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
  <xs:element name="alinea.hoofdcode"><xs:complexType mixed="true"><xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence><xs:attribute name="eenheid.bouwstof" type="xs:string"/><xs:attribute name="hoev.bouwstof" type="decimalOrEmpty"/><xs:attribute name="aard" type="xs:string"/><xs:attribute name="eenheidwijzigbaar" type="janee"/><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
  <xs:element name="hoofdcode.invultekst"><xs:complexType mixed="true"><xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence><xs:attribute name="lengte" type="decimalOrEmpty"/><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
"""

TYPES = """  <xs:complexType name="part" mixed="true">
    <xs:sequence><xs:any processContents="strict" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
    <xs:anyAttribute processContents="skip"/>
  </xs:complexType>
  <xs:complexType name="text" mixed="true">
    <xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
    <xs:anyAttribute processContents="skip"/>
  </xs:complexType>
  <xs:complexType name="contractinfo">
    <xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
    <xs:attribute name="tabposities" type="xs:string"/>
  </xs:complexType>
  <xs:simpleType name="decimalOrEmpty"><xs:union memberTypes="xs:decimal"><xs:simpleType><xs:restriction base="xs:string"><xs:length value="0"/></xs:restriction></xs:simpleType></xs:union></xs:simpleType>
  <xs:simpleType name="janee"><xs:restriction base="xs:string"><xs:enumeration value="ja"/><xs:enumeration value="nee"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="itemNumberText"><xs:restriction base="xs:token"><xs:pattern value="[0-9]{1,6}"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="oneDigitText"><xs:restriction base="xs:token"><xs:pattern value="[0-9]"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="twoDigitsText"><xs:restriction base="xs:token"><xs:pattern value="[0-9]{1,2}"/></xs:restriction></xs:simpleType>
  <xs:complexType name="amount"><xs:simpleContent><xs:extension base="decimalOrEmpty"><xs:anyAttribute processContents="skip"/></xs:extension></xs:simpleContent></xs:complexType>
  <xs:complexType name="itemNumber"><xs:simpleContent><xs:extension base="itemNumberText"><xs:anyAttribute processContents="skip"/></xs:extension></xs:simpleContent></xs:complexType>
  <xs:complexType name="oneDigit"><xs:simpleContent><xs:extension base="oneDigitText"><xs:anyAttribute processContents="skip"/></xs:extension></xs:simpleContent></xs:complexType>
  <xs:complexType name="twoDigits"><xs:simpleContent><xs:extension base="twoDigitsText"><xs:anyAttribute processContents="skip"/></xs:extension></xs:simpleContent></xs:complexType>
"""


def words(text):
    return text.split()


def with_suffixes(names):
    out = []
    for n in names:
        out.append(n)
        out.extend(n + s for s in SUFFIXES)
    return out


def base_of(name):
    """The name without the suffixes that the readers strip (".verpl.ro" keeps ".verpl")."""
    ends = sorted((s for s in SUFFIXES if not s.startswith(".verpl")), key=len, reverse=True)
    while True:
        for s in ends:
            if name.endswith(s) and len(name) > len(s):
                name = name[: -len(s)]
                break
        else:
            return name


def expand(names):
    out = []
    for n in words(names):
        for m in expand(GROUPS[n[1:]]) if n.startswith("@") else [base_of(n)]:
            if m not in out:
                out.append(m)
    return out


def trees():
    """Parent base name -> child base names."""
    entries = []
    for line in TREES.strip().split("\n"):
        if line.startswith(" "):
            entries[-1] += " " + line
        else:
            entries.append(line)
    table = {}
    for e in entries:
        parents, children = e.split(":")
        for p in words(parents):
            assert p not in table, p
            table[p] = expand(children)
    return table


def schema(version):
    roots = ROOTS + (ROOTS_FROM_171 if version == "1.71" else [])
    typed = {}
    for n in with_suffixes(words(ITEM_NUMBERS)):
        typed[n] = "itemNumber"
    for n in with_suffixes([ONE_DIGIT]):
        typed[n] = "oneDigit"
    for n in with_suffixes(words(TWO_DIGITS)):
        typed[n] = "twoDigits"
    for n in with_suffixes(words(AMOUNTS)):
        typed[n] = "amount"
    text = set(words(TEXT))
    tree = trees()
    catalogue_only = set(words(CATALOGUE_ONLY))
    declared = {}
    for n in with_suffixes(words(STRUCTURE)):
        b = base_of(n)
        declared.setdefault(n, "part" if b in catalogue_only else
                            "tree." + b if b in tree else "leaf")
    for n in text:
        declared[n] = "text"
    declared.update(typed)
    special = ["alinea.paragraaf", "col", "alinea.hoofdcode", "hoofdcode.invultekst",
               "raw.status.concept"] + CONTRACT_FIELDS
    for n in [CATALOGUE_ROOT, "raw.contractinfo", "raw.contractinfo.orig"] + roots + special:
        declared.pop(n, None)

    # What a tree holds of a base name: the names the lists give, and every suffix where
    # the writers and other programs put one.
    listed = (words(STRUCTURE) + words(TEXT) + words(ITEM_NUMBERS) + [ONE_DIGIT] +
              words(TWO_DIGITS) + words(AMOUNTS) + special)
    suffixed = set(words(SUFFIXED_IN_TREES))
    names_of = {}
    for n in listed + with_suffixes(sorted(suffixed)):
        if (n in declared or n in special) and n not in names_of.get(base_of(n), []):
            names_of.setdefault(base_of(n), []).append(n)
    for p, children in tree.items():
        for c in children:
            assert c in names_of, (p, c)
    # One content type per set of children: libxml2 compiles each type once.
    type_of, children_of = {}, {}
    for p in sorted(tree):
        key = tuple(sorted(tree[p]))
        children_of.setdefault(key, "tree." + p)
        type_of[p] = children_of[key]
    for n, t in declared.items():
        if t.startswith("tree."):
            declared[n] = type_of[t[5:]]

    root_parts = ["raw.contractinfo", "raw.contractinfo.orig"]
    root_parts += with_suffixes(SUFFIXED_ROOT_PARTS) + PLAIN_ROOT_PARTS
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f"""<!-- RAW XML exchange, format version {version}: a stand-in of our own for the
     standards body's published schema, which cannot be shipped here. Written by
     tools/rsx/make_schemas.py: change the lists there, not this file. Every element the
     readers take and the writers write is declared and an unknown one is refused; each
     structural element holds the children of its tree only; item numbers and quantities,
     prices and amounts are typed. Text blocks keep an open content. The versions differ
     in their roots only: the call-off order exists from 1.71 on. -->""",
             '<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">', TYPES.rstrip("\n")]

    def kind_of(p):
        if p.startswith("raw.contractinfo"):
            return "contractinfo"
        if p in text:
            return "text"
        return type_of.get(base_of(p), "part")

    def root_type(name, extra):
        out = [f'  <xs:complexType name="{name}">',
               '    <xs:choice minOccurs="0" maxOccurs="unbounded">']
        for p in root_parts + extra:
            out.append(f'      <xs:element name="{p}" type="{kind_of(p)}"/>')
        out += ['    </xs:choice>',
                '    <xs:anyAttribute namespace="http://www.w3.org/2001/XMLSchema-instance" '
                'processContents="skip"/>',
                '  </xs:complexType>']
        return out
    lines += root_type("root", [])
    # The provisions catalogue holds its chapters directly under the root.
    lines += root_type("catalogue", ["bpl.hoofdstuk0109", "bpl.hoofdstuk1099"])

    def content(name, names):
        return [f'  <xs:complexType name="{name}" mixed="true">',
                '    <xs:choice minOccurs="0" maxOccurs="unbounded">',
                "      " + "".join(f'<xs:element ref="{n}"/>' for n in names),
                "    </xs:choice>",
                '    <xs:anyAttribute processContents="skip"/>',
                "  </xs:complexType>"]
    for key, name in sorted(children_of.items(), key=lambda kv: kv[1]):
        lines += content(name, [n for c in key for n in names_of[c]])
    lines += content("leaf", words(INLINE))

    for r in roots:
        lines.append(f'  <xs:element name="{r}" type="root"/>')
    lines.append(f'  <xs:element name="{CATALOGUE_ROOT}" type="catalogue"/>')
    lines.append("  <!-- Contract-info fields: text only. -->")
    for n in CONTRACT_FIELDS:
        lines.append(f'  <xs:element name="{n}" type="xs:string"/>')
    lines.append('  <xs:element name="raw.status.concept"><xs:complexType/></xs:element>')
    lines.append(TYPED_TEXT.rstrip("\n"))
    nillable = set(with_suffixes(words(NILLABLE)))
    for n in sorted(declared):
        nil = ' nillable="true"' if n in nillable else ""
        lines.append(f'  <xs:element name="{n}" type="{declared[n]}"{nil}/>')
    lines.append("</xs:schema>")
    return "\n".join(lines) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for v in VERSIONS:
        path = os.path.join(root, "rsx", v, "RAWSX.xsd")
        with open(path, "w", encoding="utf-8") as f:
            f.write(schema(v))


if __name__ == "__main__":
    main()
