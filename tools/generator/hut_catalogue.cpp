// The regions of the built-in hut network: the valley stations at the foot of
// each group and the huts of the group. Real names of the Eastern Alps; the
// network generator joins huts to the stations of their own region.
#include "tools/generator/hut_catalogue.hpp"

#include <map>
#include <stdexcept>
#include <string>

namespace pendlix::gen {
namespace {

// One region per "@" line; "=" lines list its stations, the other lines its
// huts, "|" between names.
constexpr const char* kRegions = R"(
@Kaiser
=Kufstein|Ebbs|Thiersee|Walchsee|Kössen|Ellmau|Going|Scheffau|Söll|St. Johann i.T|Kirchdorf i.T|Erpfendorf|Waidring|Fieberbrunn|Hochfilzen|St. Ulrich am Pillersee|Kitzbühel|Kirchberg i.T|Jochberg|Pass Thurn|Westendorf|Brixen i.T|Hopfgarten|Wörgl|Kramsach|Brixlegg|Alpbach|Wildschönau
Ackerlhütte|Gaudeamushütte|Fritz-Pflaum-Hütte|Stripsenjochhaus|Anton-Karg-Haus|Hans-Berger-Haus|Vorderkaiserfeldenhütte|Gruttenhütte|Kaindlhütte|Walleralm|Steinbergalm|Riedlhütte|Brentenjochalm|Aschenbrennerhaus
Wochenbrunner Alm|Baumgartenalm|Hintersteiner Alm|Kaiser-Hochalm|Obere Regalm|Griesner Alm|Fischbachalm|Bochumer Hütte|Hochwildalmhütte|Wildseeloderhaus
Trattenbachalm|Alpenhaus Kitzbüheler Horn|Bichlalm|Oberlandhütte|Sonnbühelhütte|Hochkitzbühel|Fleckalm|Kobingerhütte|Choralpe|Gipfelhaus Hohe Salve
Brandstadl|Hartkaser|Kraftalm|Filzalm|Schatzberghaus|Holzalm|Tiefentalalm|Böglalm|Gratlspitzhütte|Steinplatte Hütte|Stallenalm|Lärchfilzhochalm|Wildalmhütte Fieberbrunn|Buchensteinwand Hütte
Pointenalm|Ottenalm|Hochbrixen Hütte|Gampenkogelhütte|Harlassangeralm|Rettenbachalm|Bärstättalm|Trainsalm|Kaiserlift Bergstation|Ritzaualm
Aualm|Angeralm|Brunnalm Söll|Gruberalm|Hahnbaumalm|Stanglalm|Wiesenalm
@Karwendel
=Achenkirch|Maurach|Pertisau|Jenbach|Schwaz|Vomp|Stans|Terfens|Hall i.T|Absam|Scharnitz|Seefeld|Leutasch|Hinterriß|Zirl|Telfs|Mieming
Erfurter Hütte|Bayreuther Hütte|Dalfazalm|Mauritzalm|Zireiner Alm|Gufferthütte|Lamsenjochhütte|Karwendelhaus|Falkenhütte|Plumsjochhütte|Gramaialm|Binsalm|Engalm
Hallerangerhaus|Pfeishütte|Halleranger Alm|Bettelwurfhütte|Hinterhornalm|Walderalm|Möslalm|Kastenalm|Solsteinhaus|Neue Magdeburger Hütte|Nördlinger Hütte|Eppzirler Alm
Pleisenhütte|Wettersteinhütte|Meilerhütte|Rauthhütte|Arzler Alm|Umbrüggler Alm|Höttinger Alm|Seegrube|Bodensteinalm|Thaurer Alm|Rumer Alm|Kaisersäule|Gaistalalm
Tillfussalm|Hämmermoosalm|Wangalm|Ropferstub|Lehnbergalm|Weißlehnkopf Hütte|Stöttlalm|Hochzirler Alm|Krinner-Kofler-Hütte|Gernalm|Pletzachalm|Feilalm|Rodlhütte|Ladizalm
Lalidereralm|Kaserjochalm|Vomper Loch Hütte|Ganalm|Bärenbadalm|Seebergalm|Tristenau Alm|Falzthurnalm|Gramaialm Hochleger|Dristlalm|Staatsalm Lochhütte
Christlum Alm|Dürrenbergalm|Feuchtenalm|Plattenalm|Rotwandalm|Stubalm
@Zillertal
=Fügen|Hochfügen|Uderns|Ried i.Z|Kaltenbach|Stumm|Aschau i.Z|Zell am Ziller|Ramsberg-Hippach|Mayrhofen|Brandberg|Zillergründl|Ginzling|Breitlahner|Schlegeisspeicher|Finkenberg|Lanersbach|Hintertux|Gerlos|Gerlosplatte|Krimml|Weerberg|Weer|Kolsass|Wattens
Weidener Hütte|Berliner Hütte|Olpererhütte|Friesenberghaus|Greizer Hütte|Kasseler Hütte|Plauener Hütte|Karl-von-Edel-Hütte|Gamshütte|Geraer Hütte|Tuxerjochhaus|Furtschaglhaus
Alpenrosehütte|Grüne-Wand-Hütte|Dominikushütte|Pfitscherjochhaus|Lizumer Hütte|Rastkogelhütte|Kellerjochhütte|Loassattel Hütte|Nafingalm|Proxenalm|Tulfeinalm|Glungezerhütte
Meißner Haus|Voldertalhütte|Mölsalm|Wattener Lizum Hütte|Zirbenalm|Gerlossteinhütte|Zittauer Hütte|Richterhütte|Kaltenbacher Skihütte|Wedelhütte|Rosenalm|Ebenhütte
Spieljochhütte|Geolsalm|Kreuzjochhütte|Hochfügen Alm|Gschößwandhaus|Melchboden|Penkenalm|Lacknerbrunn|Tuxer Joch Bergstation|Sommerbergalm|Grieralm|Eggalm|Bichlalm Tux
Breitlahner Gh|Gasthaus Alpenrose Ginzling|Steinbockhaus|Maxhütte|Schwarzensteinhütte|Stilluphaus|Grüne Wand Haus|Waxeggalm|Zemmgrund Jausenstation|Bärenbadalm Zillertal|Kühlahnalm|Rosshagalm
Arbiskopfhaus|Aschaualm|Astegg Gh|Finkenberger Almbahn Hütte|Gedrechter Alm|Issalm|Kolmhaus|Krimmler Tauernhaus|Nadernachalm|Sulzenalm|Innerkeesalm
@Innsbruck
=Innsbruck|Igls|Patsch|Matrei am Brenner|Steinach am Brenner|Gries am Brenner|Brenner|Gschnitz|Trins|Obernberg|Navis|St. Jodok|Vals|Mieders|Telfes|Fulpmes|Neustift i.St|Ranalt|Mutterbergalm|Axams|Grinzens|Kematen|Gries i.S|Praxmar|St. Sigmund|Kühtai
Patscherkofelhütte NF|Patscherkofel Schutzhaus|Boscheben|Heiligwasser Gh|Naviser Hütte|Peeralm|Stöcklalm|Geraer Hütte Vals|Tribulaunhütte|Innsbrucker Hütte|Bremer Hütte|Padasterjochhaus
Starkenburger Hütte|Franz-Senn-Hütte|Neue Regensburger Hütte|Dresdner Hütte|Sulzenauhütte|Nürnberger Hütte|Müllerhütte|Hildesheimer Hütte|Amberger Hütte|Potsdamer Hütte|Adolf-Pichler-Hütte|Alpenklubhütte
Kemater Alm|Axamer Lizum Hütte|Birgitzköpflhaus|Götzner Alm|Westfalenhaus|Pforzheimer Hütte|Schweinfurter Hütte|Bielefelder Hütte|Dortmunder Hütte|Neue Bamberger Hütte|Lüsenser Fernerkogel Biwak
Obernberger Seealm|Allerleigrubenhütte|Blaserhütte|Kalbenalm|Maria Waldrast|Serlesjöchl Hütte|Elferhütte|Karalm|Galtalm|Krinnenalm|Pinnisalm|Issenangeralm|Karwendelblick Hütte
Schlickeralm|Kreither Alm|Raitiser Alm|Mutterer Alm|Götzner Berghütte|Lizumer Boden|Sonnenstein Hütte|Pfarrachalm|Gleirschalm|Zischgelesalm|Lampsenalm|Oberissalm|Sulzenaualm
Brunnsteinhütte|Erlalm|Gerstreitalm|Pitzenalm|Rinnalm|Silbersattel Hütte
@Oetztal
=Ötztal|Oetz|Umhausen|Niederthai|Längenfeld|Gries i.Ö|Huben|Sölden|Zwieselstein|Obergurgl|Hochgurgl|Vent|Imst|Arzl|Wenns|Jerzens|St. Leonhard i.P|Plangeroß|Mittelberg|Landeck|Prutz|Feichten|Ried i.O|Fiss|Serfaus|Pfunds|Nauders|See|Kappl|Ischgl|Galtür
Zwieselstein Talhütte|Ramolhaus|Langtalereckhütte|Hochwildehaus|Karlsruher Hütte|Martin-Busch-Hütte|Hochjochhospiz|Breslauer Hütte|Vernagthütte|Similaunhütte|Brandenburger Haus|Hohe Mut Alm
Braunschweiger Hütte|Taschachhaus|Riffelseehütte|Rüsselsheimer Hütte|Kaunergrathütte|Verpeilhütte|Gepatschhaus|Rauhekopfhütte|Erlanger Hütte|Ludwigsburger Hütte|Frischmannhütte|Hauerseehütte
Chemnitzer Hütte|Amberger Hütte Sulztal|Winnebachseehütte|Schweinfurter Hütte Horlachtal|Gubener Hütte|Guben-Schweinfurter Hütte|Larstighof|Armelenhütte|Stuibenfall Alm|Feuersteinalm|Vorderer Ölgrubenhütte|Innere Schwarzenbergalm
Heidelberger Hütte|Jamtalhütte|Wiesbadener Hütte|Friedrichshafener Hütte|Niederelbehütte|Darmstädter Hütte|Ascher Hütte|Hexenseehütte|Kölner Haus|Anton-Renk-Hütte|Hohenzollernhaus|Sajathütte
Muttekopfhütte|Latschenhütte|Untermarkter Alm|Anhalter Hütte|Hanauer Hütte|Steinseehütte|Memminger Hütte|Württemberger Haus|Augsburger Hütte|Venetalm|Larcheralm|Goglesalm
Gaislachalm|Kühtraiakopf Hütte|Sonnblickalm Sölden|Rettenbachalm Sölden|Timmelsalm|Schönwieshütte|Nederhütte|Pitzalm|Mittelbergalm|Gletscherstube|Tiefenbachalm|Fissladalm|Zollnersee Hütte Tirol
Arbeser Hütte|Eisgrubenhütte|Gaisalm|Hochalm Gh|Rappenalm|Weißkugelhütte
@Arlberg
=St. Anton am Arlberg|St. Christoph|Pettneu|Flirsch|Strengen|Stuben|Zürs|Lech|Warth|Steeg|Holzgau|Bach|Elbigenalp|Häselgehr|Elmen|Namlos|Reutte|Vils|Tannheim|Grän|Schattwald|Berwang|Bichlbach|Lermoos|Ehrwald|Biberwier|Nassereith
Leutkircher Hütte|Kaltenberghütte|Konstanzer Hütte|Darmstädter Hütte Moostal|Edmund-Graf-Hütte|Ansbacher Hütte|Simmshütte|Frederic-Simms-Hütte|Kemptner Hütte|Hermann-von-Barth-Hütte|Landsberger Hütte|Otto-Mayr-Hütte
Füssener Hütte|Tannheimer Hütte|Gimpelhaus|Bad Kissinger Hütte|Schneetalalm|Coburger Hütte|Wolfratshauser Hütte|Tuftlalm|Ehrwalder Alm|Seebenalm|Hochfeldernalm|Pfeiffermühle Gh
Stuttgarter Hütte|Ravensburger Hütte|Freiburger Hütte|Göppinger Hütte|Biberacher Hütte|Frassenhütte|Mindelheimer Hütte|Waltenbergerhaus|Prinz-Luitpold-Haus|Staufner Haus|Otto-Schwegler-Hütte|Rappenseehütte
Hanauer Hütte Lechtal|Steinseehütte Lechtal|Muttekopf Alm|Fallerschein|Jöchlspitzhütte|Bernhardseck Hütte|Roßgumpenalm|Dawinalm|Valluga Gipfelhütte|Ulmer Hütte|Arlberghaus|Kaiserjochhaus
Stockingeralm|Kopfalm|Raazalm|Seealpe Gh|Ehrwalder Almhütte|Tuftl Hütte|Hochalphütte|Sennalpe Lechleiten|Karhorn Hütte|Wöster Alpe|Gaisbühelalm|Leiterhütte
Bergeralm|Hemmahütte|Schafalm|Steinkarhütte
@Vorarlberg
=Bludenz|Brand|Bürserberg|Schruns|Tschagguns|Gargellen|St. Gallenkirch|Gaschurn|Partenen|Bielerhöhe|Klösterle|Langen am Arlberg|Dalaas|Damüls|Au|Schoppernau|Schröcken|Mellau|Bezau|Dornbirn|Bregenz|Feldkirch|Riezlern|Hirschegg|Baad|Oberstdorf
Adlerhorst|Adlerhorst (Riezlern)|Douglasshütte|Oberzalimhütte|Mannheimer Hütte|Sarotlahütte|Lindauer Hütte|Tilisunahütte|Carl-Hüter-Hütte|Heinrich-Hueter-Hütte|Wormser Hütte|Saarbrücker Hütte
Tübinger Hütte|Madlenerhaus|Wiesbadener Hütte Silvretta|Klostertaler Umwelthütte|Reutlinger Hütte|Freschenhaus|Biberacher Hütte Schröcken|Hochhäderichhütte|Mindelheimer Hütte Baad|Fiderepasshütte|Schwarzwasserhütte|Kanzelwandhaus
Bödelealpe|Bergerhof Gh|Karrenseilbahn Bergstation|Staufensee Hütte|Pfänderhaus|Bregenzer Hütte|Hochälpele|Lustenauer Hütte|Nenzinger Himmel|Garsellaalpe|Pfälzer Hütte|Gafadurahütte
Drei-Schwestern Hütte|Feldkircher Hütte|Totalphütte|Palüdhütte|Sarotla Alpe|Gampadelsalpe|Tübinger Alpe|Vermuntalpe|Wiegensee Alpe|Alpe Dünza|Kapellalpe|Valschavielalpe
Auenfelder Alpe|Walsersteig Hütte|Ifenhütte|Schwarzwasserhütte Alpe|Kuhgehrenalpe|Innere Kuhgehrenalpe|Melköde|Bärgunthütte|Walmendinger Alpe|Ochsenhofer Alpe
Faschinajoch Hütte|Rohrmooser Alm|Sonnalm
@Pinzgau
=Zell am See|Kaprun|Saalbach|Saalfelden|Maria Alm|Dienten|Leogang|Lofer|Weißbach b. Lofer|Unken|Mittersill|Uttendorf|Enzingerboden|Hollersbach|Bramberg|Neukirchen am Großvenediger Zentrum|Rauris|Kolm-Saigurn|Taxenbach|Bruck-Fusch|Fusch|Ferleiten
Kürsinger Hütte|Neue Thüringer Hütte|Warnsdorfer Hütte|Badener Hütte|Neue Fürther Hütte|Postalm Obersulzbach|Larmkogelhütte|Rudolfshütte|Berghotel Rudolfshütte|Grünseehütte|Alpinzentrum Rudolfshütte|St. Pöltner Hütte
Krefelder Hütte|Alpincenter Kaprun|Heinrich-Schwaiger-Haus|Gleiwitzer Hütte|Schwarzenberghütte|Trauneralm|Glocknerhaus|Hochmaishütte|Naturfreundehaus Kolm-Saigurn|Zittelhaus|Rojacher Hütte|Niedersachsenhaus
Ingolstädter Haus|Riemannhaus|Peter-Wiechenthaler-Hütte|Kärlingerhaus|Passauer Hütte|Schmidt-Zabierow-Hütte|Traunsteiner Hütte|Steinbergalm Leogang|Asitzhütte|Statzerhaus|Pinzgauer Hütte|Schmittenhöhe Berghaus
Bürglhütte|Wildkogelhaus|Thüringer Hütte|Salzachgeier Alm|Stahlmandlalm|Lofer Alm|Kallbrunnalm|Loferer Alm|Schmittenalm|Ebersbergalm|Wirtsalm|Hinterhagalm|Wildenkarhütte|Spielbergalm
Rauriser Tauernhaus|Ammererhof|Fuscher Lacke Gh|Judenalm|Bockkarscharte Biwak|Gleiwitzer Höhe|Dientner Alm|Mitterfeldalm|Erichhütte|Matrashaus|Ostpreußenhütte|Bertgenhütte
Franz-Eduard-Matras-Haus|Tennalm|Stiegenwirt|Gaißaualm|Hochkönig Alm|Arthurhaus|Pfarrwerfener Hütte|Aiplalm|Glemmtaler Hütte|Haidachalm|Hintere Gamsalm|Sattelalm Saalbach|Schönbergalm|Wallerbergalm|Reiteralm
@Pongau
=Schwarzach-St. Veit|Goldegg|Dorfgastein|Bad Hofgastein|Bad Gastein|Böckstein|Sportgastein|Großarl|Hüttschlag|St. Johann i.P|Wagrain|Flachau|Radstadt|Altenmarkt i.P|Filzmoos|Untertauern|Obertauern|Bischofshofen|Werfen|Pfarrwerfen|Mühlbach am Hochkönig|Arthurhaus HSt|Hüttau|Eben i.P|St. Martin am Tennengebirge|Annaberg|Lungötz|Abtenau|Golling|Kuchl|Hallein|Berchtesgaden|Großgmain|Tamsweg|Mauterndorf|Mariapfarr|St. Michael i.L|Zederhaus|Muhr
Hagener Hütte|Hannoverhaus|Mindener Hütte|Duisburger Hütte|Niedersachsenhaus Gastein|Valeriehaus|Gamskarkogelhütte|Badgasteiner Hütte|Poserhöhe|Heinreichalm|Schlossalm|Hohe Scharte Hütte
Loosbühelalm|Draugsteinalm|Karteisalm|Kreealm|Tappenkarseehütte|Tappenkarseealm|Franz-Fischer-Hütte|Rudolf-Fischer-Hütte|Kleinarler Hütte|Wagrainer Haus|Sonntagskogel Hütte|Griessenkaralm
Gsengalmhütte|Theodor-Körner-Hütte|Hofpürglhütte|Adamekhütte|Gablonzer Hütte|Stuhlalm|Dr.-Heinrich-Hackel-Hütte|Laufener Hütte|Edelweißerhütte|Söldenhütte|Leopold-Happisch-Haus|Werfener Hütte
Purtschellerhaus|Carl-von-Stahl-Haus|Kärntner Hütte|Stöhrhaus|Neue Traunsteiner Hütte|Ahornhütte|Toni-Lenz-Hütte|Zeppezauerhaus|Schweigmühlalm|Kapruner Törl Biwak|Kallersberg Hütte|Untersberghaus
Südwiener Hütte|Seekarhaus|Tauernkarleitenalm|Gnadenalm|Plannerhütte|Wildseehütte|Hochgolling Hütte|Ignaz-Mattis-Hütte|Landawirseehütte|Rotgüldensee Hütte|Sticklerhütte|Muhrer Alm
Postalm|Bachalm|Lienbachalm|Karalm Abtenau|Trattberghütte|Karkogelhütte|Rossbrand Hütte|Oberhofalm|Sulzkaralm|Gerzkopfhütte|Zwieselalm|Kopphütte|Seetaler Hütte|Grafenalm
Alpeltalhütte|Bodenalm|Burgstallalm|Rosskarhütte|Tauernalm|Zauchensee Hütte
@Dachstein
=Gosau|Gosausee|Hallstatt|Obertraun|Bad Goisern|Bad Ischl|Strobl|St. Gilgen|St. Wolfgang|Ebensee|Traunkirchen|Gmunden|Grünau i.A|Bad Aussee|Altaussee|Grundlsee|Tauplitz|Bad Mitterndorf|Ramsau am Dachstein|Schladming|Haus|Gröbming|Stainach-Irdning|Liezen|Windischgarsten|Spital am Pyhrn|Hinterstoder|Vorderstoder|Admont|Gstatterboden|Johnsbach|Hieflau|Wildalpen|Weichselboden|Ardning|Rottenmann|Trieben|Hohentauern|Selzthal|St. Gallen|Weyer|Großraming
Oberseehütte|Saloberalm|Simonyhütte|Wiesberghaus|Gjaidalm|Schilcherhaus|Dachstein-Südwandhütte|Guttenberghaus|Seethalerhütte|Austriahütte|Bachlalm|Hofalm|Brünnerhütte
Türlwandhütte|Hunerkogel Bergstation|Sulzenalm Ramsau|Gablonzer Haus|Zwieselalm Gosau|Ischler Hütte|Hochkogelhaus|Rieder Hütte|Offenseehütte|Ebenseer Hochkogelhaus|Gmundner Hütte|Grünberghütte
Loser Alm|Appelhaus|Albert-Appel-Haus|Pühringerhütte|Elmgrubenhütte|Tauplitzalm Gh|Steirersee Hütte|Hochmölbinghütte|Linzer Haus|Dümlerhütte|Hofalmhütte|Gowilalm
Bosruckhütte|Hofalm Spital|Zellerhütte|Prielschutzhaus|Tauplitzhaus|Welser Hütte|Hochfeldalm|Polsterhütte|Ennstaler Hütte|Heßhütte|Haindlkarhütte|Buchsteinhaus
Admonter Haus|Mödlinger Hütte|Oberst-Klinke-Hütte|Grabneralm|Planneralm Gh|Rottenmanner Hütte|Hochlochhütte|Edelrautehütte|Bärenfeuchtalm|Hollhaus|Kaiserau Gh|Hohe Veitsch Graf-Meran-Haus
Ybbstaler Hütte|Hochkarhaus|Prochenberghütte|Rohrauerhaus|Mostviertler Hütte|Hengstpass Hütte|Wurbauerkogel Alm|Hoisn Hütte|Feuerkogelhaus|Naturfreundehaus Feuerkogel|Grasberghütte|Hochleckenhaus
Schafberg Spitze Hütte|Gamsjagahütte|Sonntagshornhütte|Schwarzenseealm|Postalm Wolfgangsee|Zwölferhornhütte|Bleckwandhütte|Katrinalm|Hütteneckalm|Rettenbachalm Ischl|Lambacher Hütte|Goiserer Hütte
Amstettner Hütte|Dürnbergalm|Fahrnaualm|Riesachsee Hütte|Wurzeralm|Schwaigeralm
@Rax
=Mönichkirchen|Aspang|Puchberg am Schneeberg|Losenheim|Schwarzau i.Geb|Hirschwang|Payerbach-Reichenau|Semmering|Mürzzuschlag|Mürzsteg|Neuberg a.d. Mürz|Kapfenberg|Bruck a.d. Mur|Aflenz|Seewiesen|Tragöß|Eisenerz|Präbichl|Vordernberg|Trofaiach|Leoben|Kalwang|Mautern|Wald am Schoberpass|Mixnitz|Frohnleiten|Mariazell|Mitterbach|Lackenhof|Lunz am See|Göstling|Rohr im Gebirge|Kernhof|St. Aegyd|Türnitz|Lilienfeld|Kindberg|Krieglach|Mitterdorf-Veitsch
Almreserlhaus|Mamauwiese BergGh|Edelweißhütte|Fischerhütte|Damböckhaus|Baumgartnerhaus|Kienthalerhütte|Sparbacher Hütte|Hengsthütte|Waldeggerhaus|Ottohaus|Karl-Ludwig-Haus
Habsburghaus|Seehütte|Neue Seehütte|Waxriegelhaus|Naturfreundehaus Knofeleben|Gloggnitzer Hütte|Speckbacherhütte|Weichtalhaus|Wutzlhofer Gh|Wetterkoglerhaus|Steinerne Stiege Gh|Mönichkirchner Schwaig
Hallerhaus|Kranichberger Schwaig|Feistritzsattel Gh|Friedrich-Schutzhaus|Pretulalpe Gh|Roseggerhaus|Ganzalm|Schwarzriegelalm|Stuhleckhaus|Hirschenkogel Hütte|Alois-Günther-Haus|Fröschnitzsattel Gh
Schiestlhaus|Voisthalerhütte|Sonnschienhütte|Häuselalm|Bodenbauer Gh|Fleischer-Biwak|Aflenzer Bürgeralm|Schönleitenhaus|Göriacher Alm|Sackwiesenalm|Leobner Hütte|Präbichl Gh
Reichensteinhütte|Eisenerzer Ramsau|Gsollalm|Hochblaserhütte|Mödlinger Alm|Zeiritzkampel Hütte|Kalwanger Alm|Hochanger Schutzhaus|Teichalm Gh|Hochlantsch Haus|Steirischer Jokl|Schweizerhaus Mixnitz
Ötscherschutzhaus|Terzerhaus|Ötscherhaus|Gemeindealpe Haus|Eibl-Teichhütte|Türnitzer Hütte|Annaberger Haus|Julius-Seitner-Hütte|Hochreithhütte|Klosteralm|Lilienfelder Hütte|Traisner Hütte
Enzianhütte|Reisalpe Schutzhaus|Unterberg Schutzhaus|Kieneck Enzianhütte|Muckenkogel Hütte|Gippel Hütte|Göller Hütte|Hohe Veitsch Haus|Rodlhütte Veitsch|Rotsohlalm|Neubergerhütte|Schneealpenhaus
Lurgbauer Gh|Michlbauerhütte|Kampalpe Hütte|Sonnwendsteinhütte|Hirschenkogelhaus|Polleres Gh|Eselsteinhütte|Wachthüttelkamm Hütte|Mönichwald Alm|Kernhofer Gscheid Gh|Hinteralm Hütte|Fadenwiese
Almenrauschhütte|Alplhaus|Bürgeralm Mariazell|Hochangeralm|Unterbergalm|Schutzhaus am Hochwechsel (Wetterkogel)
@Carinthia
=Heiligenblut|Kaiser Franz Josefs Höhe|Döllach|Mörtschach|Winklern|Lienz|Matrei i.O|Kals/Gh Taurer|Kals|Prägraten|Hinterbichl|Virgen|St. Jakob i.D|Sillian|Kartitsch|Obertilliach|Mallnitz|Obervellach|Flattach|Kolbnitz|Spittal-Millstättersee|Gmünd|Malta|Kölnbreinsperre|Bad Kleinkirchheim|Radenthein|Afritz|Feld am See|Villach|Tarvisio|Arnoldstein|Hermagor|Kötschach-Mauthen|Plöckenpass|Nassfeld|Tröpolach|Weißbriach|Bad Bleiberg|Ferlach|Bad Eisenkappel|Wolfsberg|Klagenfurt|Turracher Höhe|Innerkrems|Knittelfeld|Zeltweg|Judenburg|Unzmarkt|Oberwölz|Pusterwald|Murau|St. Lambrecht|Stadl a.d. Mur|Turrach
Gößnitzkopf-Biwak|Elberfelder Hütte|Salmhütte|Glorer Hütte|Stüdlhütte|Lucknerhütte|Lucknerhaus|Erzherzog-Johann-Hütte|Hofmannshütte|Oberwalderhütte|Franz-Josefs-Haus
Glocknerhaus Kärnten|Wallackhaus|Sadnighaus|Fleißalm|Kalser Tauernhaus|Sudetendeutsche Hütte|Badener Hütte Frosnitz|Johannishütte|Defreggerhaus|Essener-Rostocker Hütte|Clarahütte|Neue Reichenberger Hütte
Barmer Hütte|Lasörlinghütte|Bonn-Matreier Hütte|Eisseehütte|Bergerseehütte|Wangenitzseehütte|Lienzer Hütte|Hochsteinhütte|Karlsbader Hütte|Dolomitenhütte|Kerschbaumeralm|Sillianer Hütte
Obstansersee Hütte|Porzehütte|Filmoor-Standschützenhütte|Hochweißsteinhaus|Wolayerseehütte|Plöckenhaus|Zollnersee Hütte|Nassfeld Hütte|Eggeralm|Dr.-Steinwender-Hütte|Gartnerkofel Hütte|Watschiger Alm
Arthur-von-Schmid-Haus|Osnabrücker Hütte|Kattowitzer Hütte|Gießener Hütte|Hagener Hütte Mallnitz|Feldseehütte|Mindener Hütte Mallnitz|Polinik Hütte|Reißeckhütte|Tröglhütte|Pfaffenberger Seehütte|Hochalmhütte
Millstätter Hütte|Alexanderhütte|Granattorhütte|Lammersdorfer Hütte|Kaiserburg Alm|Brunnachhöhe|Erlacher Haus|Turrach Alm|Dr.-Josef-Mehrl-Hütte|Zunig Alm|Zupalseehütte|Eisenkappler Hütte
Gerlitzen Gipfelhaus|Bertahütte|Klagenfurter Hütte|Koschutahaus|Kleine Kanzel Hütte|Dobratsch Gipfelhaus|Ludwig-Walter-Haus|Villacher Alpenhaus|Wolfsberger Hütte|Koralpenhaus|Weinebene Gh|Hebalm Gh
Frauenalpe Hütte|Murauer Hütte|Grebenzen Schutzhaus|Zirbitzkogel Schutzhaus|Tonnerhütte|Lindner Hütte|Winterleitenhütte|Sabathy Hütte|Seetaler Alpe Haus|Gaaler Hütte|Hochreichart Schutzhaus|Pusterwalder Alm
Bayrische Hütte|Bruckerhütte|Kalbling Haus|Wodner Hütte|Greimhütte|Schüttachhütte|Hochwurzenhütte|Planai Hochalm|Keinprechthütte|Ignaz-Mattis-Hütte Lungau|Landawirsee Alm|Rudolf-Schober-Hütte
Hofpürglhütte Filzmoos|Neubergeralm|Hochalm Mautern|Gasthof Gamsleiten|Heiligenbluter Freiwandalm|Gamsgrube Biwak|Pasterze Hütte|Trogalm|Margaritzen Biwak|Zollhaus Lesachtal|Zellinhütte|Naßfeldalm
Alte Prager Hütte|Ameringhütte|Angerhütte|Arnoldsteiner Hütte|Ferlacher Hütte|Goldeckhütte|Pölsenhütte|Prägratner Alm|Rotschitzaalm|Thorhütte|Vorderkaseralm|Wagneralm|Ziegeralm
)";

// The valley station below a hut, where the catalogue knows it: the hut is
// placed near it ("hut>station", "|" between pairs).
constexpr const char* kAnchors = R"(
Anton-Karg-Haus>Kufstein|Hans-Berger-Haus>Kufstein|Vorderkaiserfeldenhütte>Ebbs|Gruttenhütte>Ellmau|Wochenbrunner Alm>Ellmau|Griesner Alm>Kirchdorf i.T|Bochumer Hütte>Kitzbühel|Wildseeloderhaus>Fieberbrunn|Alpenhaus Kitzbüheler Horn>Kitzbühel|Gipfelhaus Hohe Salve>Hopfgarten|Schatzberghaus>Wildschönau|Böglalm>Alpbach|Steinplatte Hütte>Waidring|Brentenjochalm>Kufstein|Aschenbrennerhaus>Kufstein|Walleralm>Scheffau|Kaindlhütte>Kufstein
Erfurter Hütte>Maurach|Dalfazalm>Maurach|Gufferthütte>Achenkirch|Lamsenjochhütte>Schwaz|Karwendelhaus>Scharnitz|Falkenhütte>Hinterriß|Plumsjochhütte>Pertisau|Gramaialm>Pertisau|Binsalm>Hinterriß|Engalm>Hinterriß|Hallerangerhaus>Scharnitz|Pfeishütte>Hall i.T|Bettelwurfhütte>Hall i.T|Solsteinhaus>Innsbruck|Neue Magdeburger Hütte>Innsbruck|Nördlinger Hütte>Seefeld|Eppzirler Alm>Scharnitz|Wettersteinhütte>Leutasch|Meilerhütte>Leutasch|Rauthhütte>Leutasch|Arzler Alm>Innsbruck|Höttinger Alm>Innsbruck|Seegrube>Innsbruck|Thaurer Alm>Hall i.T|Rumer Alm>Innsbruck|Gaistalalm>Leutasch|Tillfussalm>Leutasch|Hämmermoosalm>Leutasch
Berliner Hütte>Breitlahner|Olpererhütte>Schlegeisspeicher|Friesenberghaus>Schlegeisspeicher|Greizer Hütte>Ginzling|Kasseler Hütte>Mayrhofen|Plauener Hütte>Zillergründl|Karl-von-Edel-Hütte>Mayrhofen|Gamshütte>Ginzling|Tuxerjochhaus>Hintertux|Furtschaglhaus>Schlegeisspeicher|Alpenrosehütte>Breitlahner|Dominikushütte>Schlegeisspeicher|Pfitscherjochhaus>Schlegeisspeicher|Gerlossteinhütte>Ramsberg-Hippach|Zittauer Hütte>Gerlos|Richterhütte>Krimml|Spieljochhütte>Fügen|Krimmler Tauernhaus>Krimml|Maxhütte>Ginzling|Schwarzensteinhütte>Ginzling|Penkenalm>Mayrhofen|Sommerbergalm>Hintertux|Eggalm>Lanersbach|Geraer Hütte>St. Jodok
Patscherkofel Schutzhaus>Igls|Boscheben>Igls|Naviser Hütte>Navis|Tribulaunhütte>Gschnitz|Innsbrucker Hütte>Gschnitz|Bremer Hütte>Gschnitz|Padasterjochhaus>Trins|Starkenburger Hütte>Neustift i.St|Franz-Senn-Hütte>Neustift i.St|Neue Regensburger Hütte>Neustift i.St|Dresdner Hütte>Mutterbergalm|Sulzenauhütte>Ranalt|Nürnberger Hütte>Ranalt|Adolf-Pichler-Hütte>Grinzens|Kemater Alm>Grinzens|Axamer Lizum Hütte>Axams|Birgitzköpflhaus>Axams|Westfalenhaus>Praxmar|Pforzheimer Hütte>St. Sigmund|Dortmunder Hütte>Kühtai|Obernberger Seealm>Obernberg|Maria Waldrast>Matrei am Brenner|Elferhütte>Neustift i.St|Pinnisalm>Neustift i.St|Issenangeralm>Neustift i.St|Schlickeralm>Fulpmes|Mutterer Alm>Igls|Bielefelder Hütte>Oetz|Schweinfurter Hütte>Niederthai|Amberger Hütte>Gries i.Ö
Ramolhaus>Obergurgl|Langtalereckhütte>Obergurgl|Hochwildehaus>Obergurgl|Karlsruher Hütte>Obergurgl|Martin-Busch-Hütte>Vent|Hochjochhospiz>Vent|Breslauer Hütte>Vent|Vernagthütte>Vent|Similaunhütte>Vent|Brandenburger Haus>Vent|Hohe Mut Alm>Obergurgl|Braunschweiger Hütte>Mittelberg|Taschachhaus>Mittelberg|Riffelseehütte>Mittelberg|Rüsselsheimer Hütte>Plangeroß|Kaunergrathütte>Plangeroß|Verpeilhütte>Feichten|Gepatschhaus>Feichten|Chemnitzer Hütte>Plangeroß|Amberger Hütte Sulztal>Gries i.Ö|Winnebachseehütte>Gries i.Ö|Guben-Schweinfurter Hütte>Niederthai|Schweinfurter Hütte Horlachtal>Niederthai|Gubener Hütte>Niederthai|Stuibenfall Alm>Umhausen|Heidelberger Hütte>Ischgl|Jamtalhütte>Galtür|Wiesbadener Hütte>Galtür|Friedrichshafener Hütte>Galtür|Niederelbehütte>Kappl|Ascher Hütte>See|Hexenseehütte>Serfaus|Kölner Haus>Serfaus|Anton-Renk-Hütte>Ried i.O|Hohenzollernhaus>Pfunds|Muttekopfhütte>Imst|Latschenhütte>Imst|Untermarkter Alm>Imst|Anhalter Hütte>Imst|Augsburger Hütte>Strengen|Gaislachalm>Sölden|Rettenbachalm Sölden>Sölden|Timmelsalm>Obergurgl|Schönwieshütte>Obergurgl|Nederhütte>Obergurgl|Darmstädter Hütte>St. Anton am Arlberg|Memminger Hütte>Bach|Württemberger Haus>Elbigenalp
Leutkircher Hütte>St. Anton am Arlberg|Kaltenberghütte>Stuben|Konstanzer Hütte>St. Anton am Arlberg|Darmstädter Hütte Moostal>St. Anton am Arlberg|Edmund-Graf-Hütte>Pettneu|Ansbacher Hütte>Flirsch|Simmshütte>Holzgau|Frederic-Simms-Hütte>Holzgau|Kemptner Hütte>Holzgau|Hermann-von-Barth-Hütte>Elbigenalp|Landsberger Hütte>Tannheim|Otto-Mayr-Hütte>Reutte|Füssener Hütte>Vils|Tannheimer Hütte>Tannheim|Gimpelhaus>Grän|Bad Kissinger Hütte>Grän|Coburger Hütte>Ehrwald|Wolfratshauser Hütte>Lermoos|Ehrwalder Alm>Ehrwald|Seebenalm>Ehrwald|Stuttgarter Hütte>Zürs|Ravensburger Hütte>Zürs|Freiburger Hütte>Lech|Göppinger Hütte>Lech|Ulmer Hütte>St. Christoph|Arlberghaus>Zürs|Kaiserjochhaus>Pettneu|Valluga Gipfelhütte>St. Anton am Arlberg|Waltenbergerhaus>Oberstdorf|Prinz-Luitpold-Haus>Oberstdorf|Rappenseehütte>Oberstdorf|Mindelheimer Hütte>Baad|Biberacher Hütte>Schröcken|Frassenhütte>Bludenz
Douglasshütte>Brand|Oberzalimhütte>Brand|Mannheimer Hütte>Brand|Sarotlahütte>Brand|Lindauer Hütte>Tschagguns|Tilisunahütte>Tschagguns|Heinrich-Hueter-Hütte>Tschagguns|Wormser Hütte>Schruns|Saarbrücker Hütte>Partenen|Tübinger Hütte>Gaschurn|Madlenerhaus>Bielerhöhe|Wiesbadener Hütte Silvretta>Bielerhöhe|Reutlinger Hütte>Klösterle|Fiderepasshütte>Riezlern|Schwarzwasserhütte>Riezlern|Kanzelwandhaus>Riezlern|Pfänderhaus>Bregenz|Nenzinger Himmel>Bludenz|Gafadurahütte>Feldkirch|Drei-Schwestern Hütte>Feldkirch|Feldkircher Hütte>Feldkirch|Totalphütte>Brand|Palüdhütte>Brand|Ifenhütte>Hirschegg|Melköde>Baad|Walmendinger Alpe>Hirschegg|Freschenhaus>Bezau
Kürsinger Hütte>Neukirchen am Großvenediger Zentrum|Neue Thüringer Hütte>Bramberg|Warnsdorfer Hütte>Krimml|Neue Fürther Hütte>Hollersbach|Larmkogelhütte>Hollersbach|Rudolfshütte>Enzingerboden|St. Pöltner Hütte>Mittersill|Krefelder Hütte>Kaprun|Alpincenter Kaprun>Kaprun|Heinrich-Schwaiger-Haus>Kaprun|Gleiwitzer Hütte>Fusch|Schwarzenberghütte>Ferleiten|Trauneralm>Ferleiten|Zittelhaus>Kolm-Saigurn|Rojacher Hütte>Kolm-Saigurn|Niedersachsenhaus>Kolm-Saigurn|Ingolstädter Haus>Weißbach b. Lofer|Riemannhaus>Saalfelden|Peter-Wiechenthaler-Hütte>Saalfelden|Kärlingerhaus>Berchtesgaden|Passauer Hütte>Leogang|Schmidt-Zabierow-Hütte>Lofer|Traunsteiner Hütte>Unken|Statzerhaus>Maria Alm|Pinzgauer Hütte>Zell am See|Schmittenhöhe Berghaus>Zell am See|Wildkogelhaus>Bramberg|Rauriser Tauernhaus>Rauris|Fuscher Lacke Gh>Ferleiten|Dientner Alm>Dienten|Erichhütte>Dienten|Matrashaus>Mühlbach am Hochkönig|Ostpreußenhütte>Werfen|Bertgenhütte>Maria Alm|Franz-Eduard-Matras-Haus>Maria Alm
Hagener Hütte>Böckstein|Hannoverhaus>Böckstein|Niedersachsenhaus Gastein>Sportgastein|Valeriehaus>Sportgastein|Gamskarkogelhütte>Bad Hofgastein|Badgasteiner Hütte>Bad Gastein|Poserhöhe>Dorfgastein|Heinreichalm>Dorfgastein|Schlossalm>Bad Hofgastein|Loosbühelalm>Großarl|Draugsteinalm>Großarl|Tappenkarseehütte>Wagrain|Franz-Fischer-Hütte>Zederhaus|Rudolf-Fischer-Hütte>Zederhaus|Kleinarler Hütte>Wagrain|Wagrainer Haus>Wagrain|Theodor-Körner-Hütte>Annaberg|Dr.-Heinrich-Hackel-Hütte>Werfen|Laufener Hütte>St. Martin am Tennengebirge|Edelweißerhütte>Werfen|Söldenhütte>Werfen|Leopold-Happisch-Haus>Werfen|Werfener Hütte>Werfen|Purtschellerhaus>Berchtesgaden|Carl-von-Stahl-Haus>Berchtesgaden|Stöhrhaus>Berchtesgaden|Toni-Lenz-Hütte>Berchtesgaden|Zeppezauerhaus>Großgmain|Untersberghaus>Großgmain|Südwiener Hütte>Obertauern|Seekarhaus>Obertauern|Gnadenalm>Untertauern|Landawirseehütte>Tamsweg|Rotgüldensee Hütte>Muhr|Sticklerhütte>Muhr|Karkogelhütte>Abtenau|Rossbrand Hütte>Radstadt|Zauchensee Hütte>Altenmarkt i.P|Trattberghütte>Kuchl|Postalm>Abtenau
Simonyhütte>Hallstatt|Wiesberghaus>Hallstatt|Gjaidalm>Obertraun|Schilcherhaus>Obertraun|Dachstein-Südwandhütte>Ramsau am Dachstein|Guttenberghaus>Ramsau am Dachstein|Seethalerhütte>Ramsau am Dachstein|Austriahütte>Ramsau am Dachstein|Brünnerhütte>Ramsau am Dachstein|Türlwandhütte>Ramsau am Dachstein|Ischler Hütte>Bad Ischl|Hochkogelhaus>Ebensee|Rieder Hütte>Ebensee|Offenseehütte>Ebensee|Gmundner Hütte>Gmunden|Grünberghütte>Gmunden|Loser Alm>Altaussee|Appelhaus>Grundlsee|Albert-Appel-Haus>Grundlsee|Pühringerhütte>Grundlsee|Steirersee Hütte>Tauplitz|Linzer Haus>Spital am Pyhrn|Dümlerhütte>Spital am Pyhrn|Bosruckhütte>Spital am Pyhrn|Zellerhütte>Windischgarsten|Prielschutzhaus>Hinterstoder|Welser Hütte>Grünau i.A|Polsterhütte>Hinterstoder|Ennstaler Hütte>Gstatterboden|Heßhütte>Johnsbach|Haindlkarhütte>Gstatterboden|Buchsteinhaus>Gstatterboden|Admonter Haus>Admont|Mödlinger Hütte>Trieben|Oberst-Klinke-Hütte>Admont|Grabneralm>Admont|Rottenmanner Hütte>Rottenmann|Edelrautehütte>Hohentauern|Kaiserau Gh>Admont|Feuerkogelhaus>Ebensee|Naturfreundehaus Feuerkogel>Ebensee|Schafberg Spitze Hütte>St. Wolfgang|Zwölferhornhütte>St. Gilgen|Goiserer Hütte>Bad Goisern|Hochmölbinghütte>Stainach-Irdning|Wurzeralm>Spital am Pyhrn|Hochwurzenhütte>Schladming|Planai Hochalm>Schladming|Keinprechthütte>Schladming|Gablonzer Hütte>Gosau|Hofpürglhütte>Filzmoos
Schiestlhaus>Seewiesen|Voisthalerhütte>Seewiesen|Sonnschienhütte>Tragöß|Häuselalm>Aflenz|Fleischer-Biwak>Seewiesen|Aflenzer Bürgeralm>Aflenz|Schönleitenhaus>Aflenz|Leobner Hütte>Präbichl|Präbichl Gh>Präbichl|Reichensteinhütte>Präbichl|Gsollalm>Eisenerz|Hochblaserhütte>Eisenerz|Hochanger Schutzhaus>Bruck a.d. Mur|Teichalm Gh>Mixnitz|Hochlantsch Haus>Mixnitz|Schweizerhaus Mixnitz>Mixnitz|Ötscherschutzhaus>Lackenhof|Terzerhaus>Mitterbach|Ötscherhaus>Lackenhof|Gemeindealpe Haus>Mitterbach|Türnitzer Hütte>Türnitz|Julius-Seitner-Hütte>St. Aegyd|Lilienfelder Hütte>Lilienfeld|Traisner Hütte>Lilienfeld|Göller Hütte>Kernhof|Hohe Veitsch Haus>Mitterdorf-Veitsch|Rodlhütte Veitsch>Mitterdorf-Veitsch|Schneealpenhaus>Neuberg a.d. Mürz|Lurgbauer Gh>Neuberg a.d. Mürz|Michlbauerhütte>Mürzsteg|Sonnwendsteinhütte>Semmering|Hirschenkogelhaus>Semmering|Hirschenkogel Hütte>Semmering|Roseggerhaus>Krieglach|Hallerhaus>Mönichkirchen|Kranichberger Schwaig>Aspang|Wetterkoglerhaus>Aspang|Feistritzsattel Gh>Aspang|Schutzhaus am Hochwechsel (Wetterkogel)>Aspang|Damböckhaus>Puchberg am Schneeberg|Baumgartnerhaus>Puchberg am Schneeberg|Sparbacher Hütte>Puchberg am Schneeberg|Hengsthütte>Puchberg am Schneeberg|Stuhleckhaus>Mürzzuschlag|Wutzlhofer Gh>Mönichkirchen
Glocknerhaus Kärnten>Heiligenblut|Wallackhaus>Heiligenblut|Sadnighaus>Mörtschach|Fleißalm>Heiligenblut|Kalser Tauernhaus>Kals|Sudetendeutsche Hütte>Matrei i.O|Badener Hütte Frosnitz>Matrei i.O|Johannishütte>Hinterbichl|Defreggerhaus>Hinterbichl|Essener-Rostocker Hütte>Hinterbichl|Clarahütte>Hinterbichl|Neue Reichenberger Hütte>St. Jakob i.D|Barmer Hütte>St. Jakob i.D|Lasörlinghütte>Virgen|Bonn-Matreier Hütte>Virgen|Eisseehütte>Hinterbichl|Wangenitzseehütte>Mörtschach|Lienzer Hütte>Lienz|Hochsteinhütte>Lienz|Karlsbader Hütte>Lienz|Dolomitenhütte>Lienz|Sillianer Hütte>Sillian|Obstansersee Hütte>Kartitsch|Porzehütte>Obertilliach|Filmoor-Standschützenhütte>Kartitsch|Hochweißsteinhaus>Obertilliach|Wolayerseehütte>Kötschach-Mauthen|Plöckenhaus>Plöckenpass|Zollnersee Hütte>Kötschach-Mauthen|Nassfeld Hütte>Nassfeld|Eggeralm>Hermagor|Watschiger Alm>Nassfeld|Gartnerkofel Hütte>Nassfeld|Arthur-von-Schmid-Haus>Mallnitz|Osnabrücker Hütte>Malta|Kattowitzer Hütte>Malta|Gießener Hütte>Malta|Hagener Hütte Mallnitz>Mallnitz|Feldseehütte>Mallnitz|Polinik Hütte>Obervellach|Reißeckhütte>Kolbnitz|Millstätter Hütte>Spittal-Millstättersee|Alexanderhütte>Spittal-Millstättersee|Granattorhütte>Radenthein|Erlacher Haus>Bad Kleinkirchheim|Kaiserburg Alm>Bad Kleinkirchheim|Turrach Alm>Turrach|Dr.-Josef-Mehrl-Hütte>Innerkrems|Zunig Alm>Matrei i.O|Zupalseehütte>Virgen|Eisenkappler Hütte>Bad Eisenkappel|Gerlitzen Gipfelhaus>Villach|Bertahütte>Ferlach|Klagenfurter Hütte>Ferlach|Koschutahaus>Ferlach|Dobratsch Gipfelhaus>Bad Bleiberg|Ludwig-Walter-Haus>Bad Bleiberg|Villacher Alpenhaus>Villach|Wolfsberger Hütte>Wolfsberg|Koralpenhaus>Wolfsberg|Frauenalpe Hütte>Murau|Murauer Hütte>Murau|Grebenzen Schutzhaus>St. Lambrecht|Zirbitzkogel Schutzhaus>Judenburg|Lindner Hütte>Judenburg|Gaaler Hütte>Knittelfeld|Pusterwalder Alm>Pusterwald|Greimhütte>Oberwölz
)";

}  // namespace

namespace {

// The non-empty pieces of `text` between any of the characters `seps`.
std::vector<std::string> Pieces(const std::string& text, const char* seps) {
  // Collects copies of the pieces in the order of the text, repeats included. Because they are
  // copies, the result does not depend on `text` staying alive, and callers may pass a temporary
  // string.
  std::vector<std::string> out;
  // Start of the piece being looked for. Everything before it has been dealt with, either copied
  // to `out` or dropped as a separator or an empty piece.
  std::size_t at = 0;
  // Ends because `at` grows by at least one each round and becomes size() + 1 after the last
  // piece. When the text is empty or ends in a separator, `at` equals size() for one round. That
  // is still a valid start for the search, which finds nothing, and the empty piece is dropped.
  while (at <= text.size()) {
    // Each character of `seps` separates on its own; they are not matched as a sequence, so "|\n"
    // cuts at a bar or at a line break. The search goes by bytes, which is fine for UTF-8 names as
    // long as the separators are ASCII: no byte of an umlaut equals an ASCII character, so
    // "Kössen" is never cut in the middle.
    std::size_t end = text.find_first_of(seps, at);
    // The last piece may have no separator behind it. Without this line `end` would stay npos, and
    // the end + 1 below would wrap round to 0, so the scan would start again from the beginning
    // and never finish.
    if (end == std::string::npos) end = text.size();
    // Dropping empty pieces matters in two ways. The raw strings begin and end with a line break,
    // which would otherwise give an empty first and last piece, and ReadHutRegions() reads the
    // first character of each piece without testing for one. Nothing is trimmed, so a space next
    // to a bar would become part of the name.
    if (end > at) out.push_back(text.substr(at, end - at));
    // Steps over the one separator just found. For "\nA>B|C>D\n" (9 bytes) with both separators:
    // at 0 the piece is empty, 1 to 4 gives "A>B", 5 to 8 gives "C>D", at 9 the piece is empty
    // again, and at 10 the loop ends.
    at = end + 1;
  }
  return out;
}

}  // namespace

// Turns the pair table into a lookup from hut name to station name. The table is parsed anew on
// each call and the caller owns the result, so code that looks up many huts should keep the map.
// Huts without a pair, such as "Ackerlhütte", have no entry, and a lookup has to allow for that.
// Neither name is checked against the regions here, so a misspelt hut or station gives an entry
// that matches nothing, without an error.
std::map<std::string, std::string> ReadHutAnchors() {
  // The key is the hut's name alone, without its region. Huts of like name therefore need
  // different spellings in the catalogue, as "Amberger Hütte" and "Amberger Hütte Sulztal" have,
  // or they would share one anchor. The match is byte for byte, so a new hut must be written here
  // exactly as in its region. Iterating the map gives the order of the names, not that of the
  // table.
  std::map<std::string, std::string> anchors;
  // Cuts at bars and line breaks in one pass, because the lines of this table carry no meaning of
  // their own: a pair says all there is to say about its hut. Pairs may thus move between lines
  // freely. The station need not lie in the hut's own region: "Geraer Hütte" is listed under
  // Zillertal, and its anchor "St. Jodok" is a station of Innsbruck.
  for (const auto& pair : Pieces(kAnchors, "|\n")) {
    // The first '>' divides the pair, so a hut name cannot contain one, while a further '>' would
    // stay in the station name. The position is in bytes: in "Berliner Hütte>Breitlahner" it is
    // 15, although the hut's name has 14 characters, because "ü" takes two bytes.
    const std::size_t gt = pair.find('>');
    // The table is compiled into the program, so a bad entry is a mistake in the source and not in
    // some input, hence logic_error with the entry in its text. Without this test nothing would
    // fail visibly: substr(0, npos) is the whole entry, and npos + 1 wraps to 0 and gives the
    // whole entry again, so the hut would be anchored to itself. The usual cause would be a bar
    // typed inside a name or a forgotten station.
    if (gt == std::string::npos)
      throw std::logic_error("hut catalogue: anchor without '>': " + pair);
    // Assigns rather than inserts, so if a hut is listed twice the later pair replaces the earlier
    // one without an error. The '>' itself goes to neither side. gt + 1 is at most the length of
    // the entry, so the second substr cannot throw; a pair that ends in '>' would give an empty
    // station name, so the table has to supply text on both sides.
    anchors[pair.substr(0, gt)] = pair.substr(gt + 1);
  }
  return anchors;
}

// Reads the region table line by line, with the last region in the vector as the open one. A line
// starting with "@" opens a region, and the station and hut lines below it add to that region
// until the next "@". The order of lines therefore carries meaning: moving a hut line past an "@"
// line moves its huts to another region. Regions and names come out in table order, and repeated
// names are kept. As with the anchors, each call parses the whole table again.
std::vector<HutRegion> ReadHutRegions() {
  // While this is empty no region is open, which is the state the check further down tests for. No
  // separate variable tracks the open region, so the two cannot disagree.
  std::vector<HutRegion> regions;
  // Cuts at line breaks only and leaves the bars for a second pass. The first character of the
  // line tells what kind of names it holds, and cutting at the bars at the same time would lose
  // that for all names but the first. Blank lines never arrive here, since Pieces() drops them, so
  // the table may use them for spacing.
  for (const auto& line : Pieces(kRegions, "\n")) {
    // Reading line[0] is valid because Pieces() returns no empty strings. The character has a
    // meaning only at the start of a line: a name that itself began with '@' or '=' could not
    // stand first in a hut line, as it would be taken for a marker.
    if (line[0] == '@') {
      // The region starts with its name, less the marker, and with no stations or huts. The rest
      // of the line is taken as it is, so a bar in it would become part of the region's name.
      // Growing the vector can move the regions already in it, which is why the loop keeps no
      // reference to a region from one line to the next.
      regions.push_back(HutRegion{line.substr(1), {}, {}});
      // A heading holds no names. Without this the line would go on to the code for names, count
      // as a hut line because it does not start with '=', and put a hut called "@Kaiser" into the
      // region just opened.
      continue;
    }
    // Guards the back() calls that follow, which are undefined on an empty vector. As the table
    // starts with an "@" line, this fires only if an edit puts names above the first heading. As
    // with a bad anchor, that would be a mistake in the source, hence logic_error.
    if (regions.empty()) throw std::logic_error("hut catalogue: names before the first region");
    // Only station lines carry a marker; whatever is neither "@" nor "=" counts as huts. A station
    // line that loses its "=" is therefore read as huts without an error, and its region may end
    // up with no stations at all.
    const bool stations = line[0] == '=';
    // Must be a reference: with a plain auto the names would go into a copy and be lost. It is
    // used just for this line, during which nothing is added to `regions`, so it stays valid.
    // Names are appended, so a region may spread its huts over several lines, as Kaiser does with
    // six, and could do the same with its stations.
    auto& into = stations ? regions.back().stations : regions.back().huts;
    // The offset is 1 for stations, so that the first one is "Kufstein" and not "=Kufstein", and 0
    // for huts, whose lines have nothing to skip. The string made by substr is gone once the list
    // of pieces is built, which does no harm as the pieces are copies. That list itself lives
    // until the loop ends and is then thrown away, so each name can be moved out of it; this is
    // also why `name` is not const.
    for (auto& name : Pieces(line.substr(stations ? 1 : 0), "|")) into.push_back(std::move(name));
  }
  // What comes back is checked for its form alone. A region without stations or without huts is
  // returned like the others, and names are not compared between regions or with the anchors, so
  // whoever edits the table has to keep the spellings in step.
  return regions;
}

}  // namespace pendlix::gen
