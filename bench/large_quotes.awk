# Writes a collection of 65,535 entries in the pack format, the same on every
# machine: 1,200 distinct quotations of 30 to 160 characters made of common
# English words, and 1,500 distinct authors, paired so that entries share
# texts (1,200 such quotations fit the 32,768 records that 16-bit starts can
# reach, even without coding; 65,535 separate ones could not).
#   awk -f bench/large_quotes.awk > LARGE.txt
BEGIN {
    split("the of and to in is it that was for on are with as his they be at one have " \
          "this from or had by word but what some we can out other were all there when up " \
          "use your how said an each she which do their time if will way about many then " \
          "them write would like so these her long make thing see him two has look more day " \
          "could go come did number sound no most people my over know water than call first " \
          "who may down side been now find any new work part take get place made live where " \
          "after back little only round man year came show every good me give our under name " \
          "very through just form sentence great think say help low line differ turn cause " \
          "much mean before move right boy old too same tell does set three want air well " \
          "also play small end put home read hand port large spell add even land here must " \
          "big high such follow act why ask men change went light kind off need house picture " \
          "try us again animal point mother world near build self earth father", words, " ")
    word_count = length(words)
    split("Ada Basil Clara Dorian Edith Felix Greta Homer Iris Jasper Kitty Lionel Mabel " \
          "Nigel Olive Percy Queenie Rupert Sybil Tobias Ursula Victor Winifred Xavier " \
          "Yvonne Zachary Agnes Bertram Cora Desmond Elsie Frederick Gertrude Horace " \
          "Imogen Julius Lettice Montague Nell Oswald", first, " ")
    split("Ashdown Birch Crane Dalton Ellery Fenwick Gable Harrow Ingram Jessop Kestrel " \
          "Lathom Marlow Norcott Orwin Pennick Quarles Rowley Sefton Thorne Upshaw Vance " \
          "Warrick Yardley Ainsworth Blakely Carrow Dunmore Eastwood Fairley Goring " \
          "Hartley Ivers Jolliffe Kingsley Lovell Merriman Newbold Ormsby Pryce", last, " ")
    state = 12345
    quotes = 1200
    authors = 1500
    for (q = 0; q < quotes; q++) {
        target = 30 + (q * 37) % 131
        text = ""
        while (length(text) < target) {
            state = (state * 1103515245 + 12345) % 2147483648
            word = words[1 + int(state / 65536) % word_count]
            text = text == "" ? toupper(substr(word, 1, 1)) substr(word, 2) : text " " word
        }
        quote[q] = text "."
    }
    for (a = 0; a < authors; a++) author[a] = first[1 + a % 40] " " last[1 + int(a / 40) % 40]
    for (i = 0; i < 65535; i++) {
        if (i > 0) print "%"
        print quote[i % quotes]
        print "-- " author[(i * 7 + 3) % authors]
    }
}
