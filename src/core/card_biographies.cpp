/*
 * Holds the Portuguese biography texts in a map keyed by card id, with one lookup that hands out
 * copies. The 24 keys are the same ids that the card catalogue lists, and nothing ties the two
 * lists together at compile time: a card added there without a paragraph here simply gets an empty
 * record. The map is filled at run time during static initialisation and is not changed
 * afterwards. Its keys are views of string literals, which last for the whole program; a key
 * viewing a temporary string would dangle.
 */
#include "core/card_biographies.h"

namespace mirre {

// One paragraph per catalogue card, in catalogue order.
const std::map<std::string_view, BiographyEntry, std::less<>> CardBiographies::ENTRIES = {
    {"mula_sem_cabeca",
     {"Na estrada de terra, quando a lua se esconde atrás das nuvens, ouve-se primeiro o tropel"
      " e só depois se vê o fogo que brota do pescoço de uma mula sem cabeça. A tradição diz "
      "que ela foi uma mulher amaldiçoada, condenada a galopar em certas noites com cascos de "
      "ferro que ferem quem cruza o seu caminho. Em algumas regiões o encanto se desfaz com um "
      "ferimento que tire sangue; em outras, só a reza e o tempo o quebram. Nesta carta ela é "
      "uma fuga que nunca termina, perigosa mais pelo ímpeto do que pela maldade."}},
    {"saci_perere",
     {"Quando o leite azeda sem motivo, a crina do cavalo amanhece trançada e o fogo do fogão "
      "se apaga sozinho, o povo do interior já sabe quem passou por ali. O Saci-Pererê é um "
      "menino de uma perna só, de gorro vermelho e cachimbo aceso, que viaja dentro dos "
      "redemoinhos de poeira e some numa gargalhada. Há quem diga que tomar o seu gorro o "
      "obriga a servir, e há versões em que ele protege as ervas da mata. No jogo ele é curioso"
      " e teimoso, um sabotador de pequenas coisas que nunca desiste de uma travessura."}},
    {"iara",
     {"Ao entardecer, na beira do rio, um canto doce sobe da água e o pescador esquece o "
      "caminho de casa. A Iara, a mãe-d'água, é descrita como uma mulher de longos cabelos que "
      "penteia às margens, com voz capaz de prender quem a escuta; em algumas versões tem cauda"
      " de peixe, em outras anda entre os juncos como gente. Contam que os que a seguem para o "
      "fundo nunca voltam iguais, se é que voltam. Nesta carta ela é a força que segura o "
      "ouvinte na margem, mais encanto do que ameaça, até que seja tarde."}},
    {"boitata",
     {"Numa noite seca, sobre o campo recém-queimado, uma linha de luz serpenteia rente ao chão"
      " e ilumina os troncos carbonizados. É o Boitatá, a cobra de fogo de olhos enormes, que "
      "em muitas regiões do Brasil guarda as matas e os pastos contra as queimadas. Dizem que "
      "quem ateia fogo à toa acaba perseguido por ele, e que quem o encara de frente fica cego "
      "ou perde o juízo; no Sul, há quem o veja como alma penada. Nesta carta ele é o guardião "
      "que protege o campo e expõe quem acendeu a chama, sem perdoar o descuido."}},
    {"boto_cor_de_rosa",
     {"Na festa junina da beira do rio, um rapaz de terno branco aparece sem que ninguém saiba "
      "de onde veio, dança melhor do que todos e nunca tira o chapéu. Nas histórias da "
      "Amazônia, ele é o boto-cor-de-rosa, que sai da água transformado em homem para seduzir "
      "as moças e volta ao rio antes do amanhecer. O chapéu esconde o respiradouro no alto da "
      "cabeça, o único sinal que o trairia. No jogo ele é charme e mistério, alguém que se "
      "aproxima com leveza e guarda um segredo que ninguém deve descobrir."}},
    {"caipora",
     {"Quando a espingarda dispara fora de hora, a mata responde com assobios, e a Caipora "
      "surge montada no seu porco-do-mato, avançando entre os troncos. Conhecida em muitos "
      "cantos do país como protetora dos animais, ela confunde os cães, embaralha as trilhas e "
      "cobra fumo ou oferendas de quem quer atravessar o seu território. Esta forma de "
      "confronto aberto é uma interpretação do jogo para a mesma lenda da guardiã, e não uma "
      "figura à parte. Nesta carta ela já escolheu agir, e a floresta inteira parece correr "
      "junto com ela."}},
    {"cuca",
     {"No quarto escuro, depois que a luz se apaga e a cantiga de ninar termina, resta o medo "
      "de que a Cuca venha pegar a criança que não quer dormir. Ela aparece nas canções de "
      "berço como uma velha assustadora, e as versões mais conhecidas lhe dão cara de jacaré, "
      "garras compridas e um caldeirão de feitiços. Em algumas casas é só um nome sussurrado, "
      "em outras tem gruta, rosto e voz. No jogo ela é o medo que mora entre o apagar da luz e "
      "o sono, pequeno no começo e enorme no escuro."}},
    {"lobisomem",
     {"Numa noite de lua cheia, na encruzilhada de uma fazenda, um homem se contorce no chão "
      "enquanto o pelo cresce e a voz vira rosnado. A lenda do lobisomem chegou com os "
      "colonizadores e ganhou no Brasil versões próprias: em algumas é o filho que nasce depois"
      " de muitas filhas, em outras é castigo por pecado. Esta forma, em que o homem ainda "
      "aparece dentro do lobo, é uma interpretação do jogo para uma só lenda, e não uma lenda "
      "própria. Nesta carta a mudança está no meio, e ele ainda luta contra ela."}},
    {"bicho_papao",
     {"Debaixo da cama ou dentro do armário, o Bicho-papão espera o momento em que a criança "
      "fica sozinha no quarto. Ele não tem rosto definido, porque cada família o descreve de um"
      " jeito, e por isso assume a forma exata do medo de quem o imagina: sombra comprida, "
      "bicho peludo ou vulto sem olhos. Pais e avós o invocam para apressar o sono ou cobrar "
      "obediência, e a ameaça passa de geração em geração. No jogo ele é esse medo sem feição "
      "fixa, que cresce quanto mais se tenta não pensar nele."}},
    {"corpo_seco",
     {"À beira de uma estrada velha, uma figura ressequida encosta-se numa árvore que morreu "
      "junto com ela. A lenda do Corpo Seco fala de um homem tão cruel em vida que, ao morrer, "
      "foi recusado pelo céu, pelo inferno e até pela terra, que o cuspiu de volta à "
      "superfície. Em algumas versões ele vaga pelos caminhos sugando a seiva das plantas, em "
      "outras apenas permanece onde caiu, secando ao sol e à chuva. Nesta carta o horror não "
      "está no ataque, mas na condenação de continuar existindo sem descanso."}},
    {"mapinguari",
     {"No fundo da floresta amazônica, os seringueiros contam que um cheiro forte e um grito "
      "rouco anunciam o Mapinguari antes que se possa vê-lo. As descrições variam muito: para "
      "uns é um gigante coberto de pelos vermelhos, com garras curvas e um único olho na testa;"
      " para outros tem uma boca enorme na barriga e pele que nenhuma arma atravessa. Quase "
      "todos concordam que ele é lento, pesado e implacável. No jogo ele é a força bruta da "
      "mata, uma presença que não precisa de pressa para ser temida."}},
    {"curupira",
     {"O caçador segue as pegadas pela trilha e, quando percebe, está de novo diante do mesmo "
      "tronco caído. É obra do Curupira, o guardião de cabelos vermelhos e pés virados para "
      "trás, cujas marcas no chão apontam sempre para o rumo contrário. Em muitas regiões ele "
      "protege os animais e pune quem caça em excesso, e há quem deixe fumo ou cachaça na mata "
      "para conquistar a sua simpatia. Nesta carta ele é o protetor que vence pela confusão, "
      "desviando o inimigo sem precisar tocá-lo."}},
    {"anhanga",
     {"Na clareira, ao cair da tarde, um veado branco surge imóvel entre as árvores, com olhos "
      "que brilham como brasas. Para muitos povos indígenas, o Anhangá é um espírito protetor "
      "da caça, que assume a forma desse veado para vigiar os animais perseguidos e assombrar "
      "quem mata além do necessário. Os relatos variam entre aparições, visões e doenças que "
      "atingem o caçador desrespeitoso. No jogo ele é o olhar que vigia a floresta, uma "
      "presença silenciosa que lembra o preço de cada disparo."}},
    {"capelobo",
     {"Nas matas do Pará e do Maranhão, contam-se histórias de uma criatura que surge à noite "
      "perto dos acampamentos, com corpo de homem, focinho comprido e pés redondos como fundo "
      "de garrafa. O Capelobo é violento: agarra a presa num abraço do qual ninguém escapa e se"
      " alimenta do sangue e do cérebro dos animais. Segundo os relatos, o seu único ponto "
      "fraco fica no umbigo, e só quem acerta ali consegue derrubá-lo. Nesta carta ele é a "
      "ameaça que prende e não solta, temida pela força do abraço mais do que pela aparência."}},
    {"chupa_cabra",
     {"No fim do século passado, em Porto Rico, fazendeiros começaram a encontrar cabras mortas"
      " com pequenos furos no pescoço e nenhuma gota de sangue. Assim nasceu o Chupa-cabra, uma"
      " lenda urbana moderna que logo atravessou a América Latina e chegou ao Brasil pelos "
      "jornais e pela televisão. Ninguém concorda sobre a sua aparência: uns falam de um réptil"
      " de espinhos nas costas, outros de um cão sem pelos ou de um bicho de olhos vermelhos. "
      "No jogo ele é o medo recente, sem forma fixa, que cresce a cada boato contado."}},
    {"vitoria_regia",
     {"Numa noite de lua cheia sobre o rio, uma jovem chamada Naiá se inclina sobre a água, "
      "convencida de que a Lua, Jaci, desceu para buscá-la. A lenda conta que ela sonhava em "
      "virar estrela e, ao tentar alcançar o reflexo, afundou nas águas escuras. Comovida, a "
      "Lua a transformou na vitória-régia, a grande flor que se abre apenas à noite sobre os "
      "rios da Amazônia. Nesta carta ela é a saudade que virou beleza, uma figura serena que "
      "guarda no peito o desejo de tocar o céu."}},
    {"pai_do_mato",
     {"Numa mata fechada, uma gargalhada tão alta que faz tremer as folhas anuncia o Pai do "
      "Mato muito antes que se possa vê-lo. Nas histórias do sertão e do Nordeste, ele é um "
      "gigante com corpo de tronco, rosto humano coberto de barba e pés de cabra, senhor de "
      "todos os bichos da floresta. Alguns dizem que é imortal e que só se vence atingindo o "
      "umbigo; outros afirmam que basta respeitar a mata para nunca cruzar com ele. No jogo ele"
      " é a própria floresta que ri, antiga, enorme e indiferente aos intrusos."}},
    {"cavalo_marinho_macho",
     {"Na beira da praia, em noites de mar calmo, pescadores juram ter visto um cavalo-marinho "
      "dourado com uma estrela brilhando na testa. As histórias dizem que ele traz riqueza a "
      "quem o encontra, mas que ninguém consegue apanhá-lo: quem tenta prendê-lo perde a "
      "fortuna e às vezes o juízo. Este cavalo-marinho macho é uma interpretação do jogo para "
      "uma única lenda, e não uma lenda diferente da fêmea que o acompanha. Nesta carta ele é o"
      " tesouro que se oferece e escapa, uma promessa que não aceita dono."}},
    {"cavalo_marinho_femea",
     {"Entre as ondas que quebram ao luar, a mesma criatura dourada aparece agora em forma de "
      "fêmea, com a estrela da testa refletida na água. As histórias do litoral falam de um ser"
      " encantado que atrai olhares e desejos, mas que sempre volta ao mar antes que alguém o "
      "alcance. Esta forma feminina é uma interpretação do jogo para a mesma lenda do cavalo-"
      "marinho dourado, e não uma lenda à parte. Nesta carta ela é admirada por todos e "
      "possuída por ninguém, uma beleza que só existe enquanto é livre."}},
    {"caipora_passiva",
     {"No silêncio da mata, antes que o caçador perceba, a Caipora já o observa do alto de uma "
      "raiz, com a mão pousada no seu queixada. A tradição a descreve como guardiã dos bichos e"
      " das árvores, de pele escura ou cabelos de fogo conforme a região, que castiga quem caça"
      " por gula e ajuda quem respeita a floresta. Esta forma serena, atenta e ainda sem "
      "decidir, é uma interpretação do jogo para uma única lenda, e não uma lenda própria. "
      "Nesta carta ela é a calma antes da escolha, a vigia que ainda dá uma chance."}},
    {"caipora_enfurecida",
     {"Nesta história criada para o jogo, os caçadores voltaram à mata numa madrugada de névoa,"
      " e o queixada que acompanhava a Caipora não retornou com ela. Desde então a guardiã "
      "percorre a floresta sozinha, com os olhos acesos de luto, e cada armadilha que encontra "
      "é desfeita com uma fúria que nem os bichos reconhecem. A tradição fala de uma protetora "
      "severa; esta perda e este rancor são uma interpretação do jogo, não uma lenda à parte. "
      "Nesta carta ela vive entre a justiça e a vingança, e nem ela sabe para onde vai pender."}},
    {"lobisomem_transformado",
     {"Quando a transformação termina, não resta rosto humano para reconhecer: só olhos "
      "amarelos no mato, um uivo que cala os cachorros e pegadas enormes ao redor do "
      "galinheiro. Nas histórias do interior, o lobisomem completo corre por cemitérios e "
      "porteiras até o amanhecer e ataca quem encontra no caminho. Esta forma acabada é uma "
      "interpretação do jogo para a mesma lenda, e não uma criatura separada do homem que sofre"
      " a mudança. Nesta carta ele é puro instinto, uma fera que não lembra quem foi e não "
      "escolhe quem enfrenta."}},
    {"teiniagua_meia_transformacao",
     {"Na gruta da Serra do Jarau, uma pequena lagartixa com um rubi brilhando na cabeça começa"
      " a tomar a forma de uma moça, e ainda não se sabe o que ela será. A lenda gaúcha fala da"
      " Teiniaguá, a princesa moura encantada que se escondia como lagarto e guardava tesouros."
      " Este estágio entre o animal e a princesa foi criado para o jogo: é uma interpretação do"
      " jogo para a mesma lenda, não uma história à parte. Nesta carta ela é uma promessa ainda"
      " frágil, "
      "parte pedra preciosa, parte desejo de ser gente."}},
    {"teiniagua_transformada",
     {"No fundo da Serra do Jarau, a princesa moura encantada abandona a forma de lagartixa e "
      "se mostra inteira, com o rubi ardendo na testa. Na lenda, o sacristão de uma vila a "
      "encontrou, apaixonou-se e foi condenado por isso, e a Teiniaguá passou a agir para "
      "libertá-lo dos castigos e do encanto que pesavam sobre o casal. Esta forma acabada é a "
      "interpretação do jogo para a figura da lenda, e não uma lenda à parte. Nesta carta ela é a "
      "decisão tomada, uma aliada que enfrenta o perigo por amor."}},
};

// Reads ENTRIES, so it is bound by the same rule as the map: it must not be called from another
// file's static initialisation, when the map may not be built yet. Later calls only read the map
// and build their own result. For example, "cuca" gives that card's paragraph, while an empty id
// or "cuca_2" matches no key and gives a record whose empty() is true.
BiographyEntry CardBiographies::entry(std::string_view card_id) {
    // The map orders its keys by their characters, so the search takes a handful of comparisons
    // and needs no std::string built from card_id. The match is exact: "Cuca" or "boitatá" does
    // not find "cuca" or "boitata". That ordering also means a walk over ENTRIES starts at
    // "anhanga" and not at "mula_sem_cabeca", whatever the order of the list above. If an id were
    // listed twice, the map would keep one entry and drop the other without an error.
    auto it = ENTRIES.find(card_id);
    // The end iterator must not be dereferenced, so a miss builds a fresh empty record. Both
    // branches yield a BiographyEntry by value: on a hit the whole paragraph is copied, and the
    // caller may change or keep it without touching the table. Returning a reference instead would
    // leave the miss branch referring to a temporary. Callers that need to tell a miss from a hit
    // can test empty(), since each listed card has text.
    return it == ENTRIES.end() ? BiographyEntry{} : it->second;
}

}  // namespace mirre
