/*
 * Holds the wording of the privacy page as a constant table, one entry per language, and hands it
 * out as a read-only span. The page code searches the entries by code, renders the chosen one and
 * lists them all as links, so the order here is the order of the links. English has to stay first,
 * because the first entry is the fallback when a request names no known language. Each entry
 * carries the same seven sections in the same order, and only Arabic and Persian set rightToLeft.
 * The strings are UTF-8, matching the charset the page declares.
 */
#include "server/privacy/PrivacyTexts.h"

namespace bg::server {

namespace {

// What the game and the service keep. When either starts to keep something else, every
// language here changes with it.
constexpr PrivacyTexts kTexts[] = {
    {.code = "en",
     .languageName = "English",
     .title = "Privacy policy",
     .intro = "This game is made for playing, not for collecting data. This page says what the "
              "game and its online service keep, why, and for how long.",
     .sections = {{
         {"On your device",
          "The game keeps its settings on your device and nowhere else: the player names you "
          "type, the sound setting, the animation speed and your choice about ads. They stay "
          "until you change them or remove the game; in a browser, until you clear the site's "
          "data."},
         {"Playing online",
          "To pair you with another player, the game signs in to the service without an "
          "account. The service gives your device a random anonymous id and a sign-in key. It "
          "keeps the id and a fingerprint of the key, never the key itself, and deletes both "
          "after 7 days without use. Your device keeps the key only while the game is running."},
         {"Lobbies and the relay",
          "While you search for an opponent or wait for a friend, the service keeps a lobby "
          "with your anonymous id, the game's version and a join code. The lobby is deleted "
          "when its players leave, and at the latest 30 seconds after the host's device stops "
          "answering. During the match, names, throws, moves and emojis pass through the "
          "service's relay to the other device; the relay forwards them and stores none of "
          "them."},
         {"Your name",
          "The name you type is sent to your opponent's device at the start of an online "
          "match, so that it can be shown on their board. The service does not keep it. Any "
          "name will do; it need not be your real one."},
         {"Ads",
          "On the first start the game asks whether it may show ads. Your answer is kept on "
          "your device, and you can change it at any time with the privacy-options button. The "
          "ads are the game's own: no ad network is contacted and nothing about you is sent "
          "for them."},
         {"No tracking",
          "Apart from your choice about ads, nothing is recorded about you or how you play: no "
          "analytics, no advertising id, no cookies, no location. Nothing is sold or shared."},
         {"Service logs",
          "To keep the service running, its log may note the network address of a request "
          "that failed, and the limits on requests count per address for one minute. Neither "
          "is used to identify players."},
     }}},
    {.code = "ar",
     .languageName = "العربية",
     .rightToLeft = true,
     .title = "سياسة الخصوصية",
     .intro = "صُنعت هذه اللعبة للعب لا لجمع البيانات. توضّح هذه الصفحة ما تحفظه اللعبة "
              "وخدمتها على الإنترنت، ولماذا، وإلى متى.",
     .sections = {{
         {"على جهازك",
          "تحفظ اللعبة إعداداتها على جهازك فقط: أسماء اللاعبين التي تكتبها، وإعداد الصوت، "
          "وسرعة الحركة، واختيارك بشأن الإعلانات. وتبقى إلى أن تغيّرها أو تحذف اللعبة؛ وفي "
          "المتصفح إلى أن تمسح بيانات الموقع."},
         {"اللعب عبر الإنترنت",
          "لتجد لك اللعبة منافسًا، تسجّل الدخول إلى الخدمة دون حساب. تمنح الخدمة جهازك "
          "معرّفًا مجهول الهوية عشوائيًا ومفتاح دخول، وتحفظ المعرّف وبصمةً للمفتاح، ولا تحفظ "
          "المفتاح نفسه أبدًا، وتحذفهما بعد 7 أيام دون استخدام. ولا يحتفظ جهازك بالمفتاح إلا "
          "ما دامت اللعبة تعمل."},
         {"الغرف والمُرحِّل",
          "ما دمت تبحث عن منافس أو تنتظر صديقًا، تحفظ الخدمة غرفةً فيها معرّفك المجهول ونسخة "
          "اللعبة ورمز انضمام. وتُحذف الغرفة عندما يغادرها لاعبوها، وفي موعد أقصاه 30 ثانية "
          "بعد أن يتوقف جهاز منشئها عن الرد. وفي أثناء المباراة تمر الأسماء والرميات والنقلات "
          "والرموز التعبيرية عبر مُرحِّل الخدمة إلى الجهاز الآخر؛ فيمرّرها المُرحِّل ولا يحفظ "
          "شيئًا منها."},
         {"اسمك",
          "يُرسَل الاسم الذي تكتبه إلى جهاز منافسك في بداية المباراة عبر الإنترنت ليظهر على "
          "لوحته، ولا تحفظه الخدمة. يصلح أي اسم، ولا يلزم أن يكون اسمك الحقيقي."},
         {"الإعلانات",
          "عند التشغيل الأول تسأل اللعبة هل يجوز لها عرض الإعلانات. ويبقى جوابك على جهازك، "
          "ويمكنك تغييره في أي وقت بزر خيارات الخصوصية. والإعلانات من اللعبة نفسها: لا يُتّصل "
          "بأي شبكة إعلانية ولا يُرسَل عنك شيء من أجلها."},
         {"لا تتبّع",
          "باستثناء اختيارك بشأن الإعلانات، لا يُسجَّل شيء عنك أو عن طريقة لعبك: لا إحصاءات، "
          "ولا معرّف إعلاني، ولا ملفات تعريف الارتباط، ولا موقع. ولا يُباع شيء ولا يُشارَك."},
         {"سجلات الخدمة",
          "لتشغيل الخدمة، قد يدوّن سجلها عنوان الشبكة لطلبٍ أخفق، وتُحسب حدود الطلبات لكل "
          "عنوان مدة دقيقة واحدة. ولا يُستخدم أيٌّ من ذلك للتعرّف على اللاعبين."},
     }}},
    {.code = "de",
     .languageName = "Deutsch",
     .title = "Datenschutzerklärung",
     .intro = "Dieses Spiel ist zum Spielen da, nicht zum Sammeln von Daten. Hier steht, was das "
              "Spiel und sein Online-Dienst speichern, wozu und wie lange.",
     .sections = {{
         {"Auf deinem Gerät",
          "Das Spiel speichert seine Einstellungen nur auf deinem Gerät: die eingegebenen "
          "Spielernamen, die Toneinstellung, die Animationsgeschwindigkeit und deine "
          "Entscheidung zur Werbung. Sie bleiben, bis du sie änderst oder das Spiel entfernst; "
          "im Browser, bis du die Daten der Website löschst."},
         {"Online spielen",
          "Um dich mit einem anderen Spieler zusammenzubringen, meldet sich das Spiel ohne "
          "Konto beim Dienst an. Der Dienst gibt deinem Gerät eine zufällige anonyme Kennung "
          "und einen Anmeldeschlüssel. Er speichert die Kennung und einen Fingerabdruck des "
          "Schlüssels, nie den Schlüssel selbst, und löscht beides nach 7 Tagen ohne Nutzung. "
          "Dein Gerät behält den Schlüssel nur, solange das Spiel läuft."},
         {"Lobbys und Relay",
          "Während du einen Gegner suchst oder auf einen Freund wartest, speichert der Dienst "
          "eine Lobby mit deiner anonymen Kennung, der Version des Spiels und einem "
          "Beitrittscode. Die Lobby wird gelöscht, sobald ihre Spieler sie verlassen, "
          "spätestens 30 Sekunden nachdem das Gerät des Gastgebers nicht mehr antwortet. "
          "Während der Partie gehen Namen, Würfe, Züge und Emojis über das Relay des Dienstes "
          "zum anderen Gerät; das Relay leitet sie weiter und speichert nichts davon."},
         {"Dein Name",
          "Der eingegebene Name wird zu Beginn einer Online-Partie an das Gerät deines Gegners "
          "geschickt, damit er auf dessen Brett erscheint. Der Dienst speichert ihn nicht. "
          "Jeder Name ist recht; es muss nicht dein echter sein."},
         {"Werbung",
          "Beim ersten Start fragt das Spiel, ob es Werbung zeigen darf. Deine Antwort bleibt "
          "auf deinem Gerät, und du kannst sie jederzeit mit der Schaltfläche für die "
          "Datenschutzoptionen ändern. Die Werbung stammt vom Spiel selbst: Kein Werbenetzwerk "
          "wird kontaktiert, und nichts über dich wird dafür gesendet."},
         {"Kein Tracking",
          "Außer deiner Entscheidung zur Werbung wird nichts über dich oder dein Spiel "
          "aufgezeichnet: keine Analyse, keine Werbe-ID, keine Cookies, kein Standort. Nichts "
          "wird verkauft oder weitergegeben."},
         {"Protokolle des Dienstes",
          "Für den Betrieb kann das Protokoll des Dienstes die Netzwerkadresse einer "
          "fehlgeschlagenen Anfrage vermerken, und die Anfragebegrenzung zählt eine Minute lang "
          "je Adresse. Beides dient nicht dazu, Spieler zu erkennen."},
     }}},
    {.code = "el",
     .languageName = "Ελληνικά",
     .title = "Πολιτική απορρήτου",
     .intro = "Αυτό το παιχνίδι φτιάχτηκε για να παίζεται, όχι για να συλλέγει δεδομένα. Εδώ "
              "θα βρείτε τι κρατούν το παιχνίδι και η διαδικτυακή του υπηρεσία, γιατί και για "
              "πόσο.",
     .sections = {{
         {"Στη συσκευή σας",
          "Το παιχνίδι κρατά τις ρυθμίσεις του μόνο στη συσκευή σας: τα ονόματα παικτών που "
          "πληκτρολογείτε, τη ρύθμιση ήχου, την ταχύτητα των κινήσεων και την επιλογή σας για "
          "τις διαφημίσεις. Μένουν εκεί μέχρι να τις αλλάξετε ή να αφαιρέσετε το παιχνίδι· σε "
          "πρόγραμμα περιήγησης, μέχρι να διαγράψετε τα δεδομένα του ιστότοπου."},
         {"Παιχνίδι στο διαδίκτυο",
          "Για να σας βρει αντίπαλο, το παιχνίδι συνδέεται στην υπηρεσία χωρίς λογαριασμό. Η "
          "υπηρεσία δίνει στη συσκευή σας ένα τυχαίο ανώνυμο αναγνωριστικό και ένα κλειδί "
          "σύνδεσης. Κρατά το αναγνωριστικό και ένα αποτύπωμα του κλειδιού, ποτέ το ίδιο το "
          "κλειδί, και τα διαγράφει μετά από 7 ημέρες χωρίς χρήση. Η συσκευή σας κρατά το "
          "κλειδί μόνο όσο τρέχει το παιχνίδι."},
         {"Αίθουσες και αναμετάδοση",
          "Όσο ψάχνετε αντίπαλο ή περιμένετε έναν φίλο, η υπηρεσία κρατά μια αίθουσα με το "
          "ανώνυμο αναγνωριστικό σας, την έκδοση του παιχνιδιού και έναν κωδικό συμμετοχής. Η "
          "αίθουσα διαγράφεται όταν φύγουν οι παίκτες της και το αργότερο 30 δευτερόλεπτα "
          "αφού η συσκευή του οικοδεσπότη σταματήσει να απαντά. Κατά την παρτίδα, ονόματα, "
          "ζαριές, κινήσεις και emoji περνούν από τον αναμεταδότη της υπηρεσίας στην άλλη "
          "συσκευή· ο αναμεταδότης τα προωθεί και δεν αποθηκεύει κανένα."},
         {"Το όνομά σας",
          "Το όνομα που πληκτρολογείτε στέλνεται στη συσκευή του αντιπάλου στην αρχή μιας "
          "διαδικτυακής παρτίδας, για να φαίνεται στο ταμπλό του. Η υπηρεσία δεν το κρατά. "
          "Κάνει οποιοδήποτε όνομα· δεν χρειάζεται να είναι το πραγματικό σας."},
         {"Διαφημίσεις",
          "Στην πρώτη εκκίνηση το παιχνίδι ρωτά αν μπορεί να δείχνει διαφημίσεις. Η απάντησή "
          "σας μένει στη συσκευή σας και μπορείτε να την αλλάξετε οποιαδήποτε στιγμή με το "
          "κουμπί των επιλογών απορρήτου. Οι διαφημίσεις είναι του ίδιου του παιχνιδιού: δεν "
          "γίνεται επικοινωνία με κανένα διαφημιστικό δίκτυο και δεν στέλνεται τίποτα για "
          "εσάς."},
         {"Καμία παρακολούθηση",
          "Εκτός από την επιλογή σας για τις διαφημίσεις, δεν καταγράφεται τίποτα για εσάς ή "
          "για το πώς παίζετε: ούτε στατιστικά, ούτε διαφημιστικό αναγνωριστικό, ούτε cookies, "
          "ούτε τοποθεσία. Τίποτα δεν πωλείται ούτε κοινοποιείται."},
         {"Αρχεία καταγραφής της υπηρεσίας",
          "Για τη λειτουργία της υπηρεσίας, το αρχείο καταγραφής της μπορεί να σημειώσει τη "
          "διεύθυνση δικτύου ενός αιτήματος που απέτυχε, και τα όρια αιτημάτων μετρούν ανά "
          "διεύθυνση για ένα λεπτό. Τίποτα από αυτά δεν χρησιμοποιείται για την αναγνώριση "
          "παικτών."},
     }}},
    {.code = "es",
     .languageName = "Español",
     .title = "Política de privacidad",
     .intro = "Este juego está hecho para jugar, no para recopilar datos. Esta página explica "
              "qué guardan el juego y su servicio en línea, para qué y durante cuánto tiempo.",
     .sections = {{
         {"En tu dispositivo",
          "El juego guarda sus ajustes en tu dispositivo y en ningún otro sitio: los nombres de "
          "jugador que escribes, el ajuste de sonido, la velocidad de las animaciones y tu "
          "elección sobre los anuncios. Se quedan hasta que los cambies o elimines el juego; en "
          "un navegador, hasta que borres los datos del sitio."},
         {"Jugar en línea",
          "Para emparejarte con otro jugador, el juego inicia sesión en el servicio sin cuenta. "
          "El servicio da a tu dispositivo un identificador anónimo aleatorio y una clave de "
          "acceso. Guarda el identificador y una huella de la clave, nunca la clave misma, y "
          "borra ambos tras 7 días sin uso. Tu dispositivo solo conserva la clave mientras el "
          "juego está abierto."},
         {"Salas y relé",
          "Mientras buscas un rival o esperas a un amigo, el servicio guarda una sala con tu "
          "identificador anónimo, la versión del juego y un código de acceso. La sala se borra "
          "cuando sus jugadores la abandonan y, como muy tarde, 30 segundos después de que el "
          "dispositivo del anfitrión deje de responder. Durante la partida, los nombres, las "
          "tiradas, los movimientos y los emojis pasan por el relé del servicio hasta el otro "
          "dispositivo; el relé los reenvía y no guarda ninguno."},
         {"Tu nombre",
          "El nombre que escribes se envía al dispositivo de tu rival al empezar una partida en "
          "línea, para que aparezca en su tablero. El servicio no lo guarda. Vale cualquier "
          "nombre; no tiene que ser el real."},
         {"Anuncios",
          "La primera vez que abres el juego, te pregunta si puede mostrar anuncios. Tu "
          "respuesta se queda en tu dispositivo y puedes cambiarla en cualquier momento con el "
          "botón de opciones de privacidad. Los anuncios son del propio juego: no se contacta "
          "con ninguna red publicitaria y no se envía nada sobre ti para ellos."},
         {"Sin seguimiento",
          "Aparte de tu elección sobre los anuncios, no se registra nada sobre ti ni sobre cómo "
          "juegas: ni estadísticas, ni identificador publicitario, ni cookies, ni ubicación. No "
          "se vende ni se comparte nada."},
         {"Registros del servicio",
          "Para mantener el servicio en marcha, su registro puede anotar la dirección de red de "
          "una petición que ha fallado, y los límites de peticiones cuentan por dirección "
          "durante un minuto. Nada de ello se usa para identificar a los jugadores."},
     }}},
    {.code = "fa",
     .languageName = "فارسی",
     .rightToLeft = true,
     .title = "سیاست حفظ حریم خصوصی",
     .intro = "این بازی برای بازی کردن ساخته شده است، نه برای جمع‌آوری داده. این صفحه "
              "می‌گوید "
              "بازی و سرویس آنلاین آن چه چیزی را، چرا و تا کی نگه "
              "می‌دارند.",
     .sections = {{
         {"روی دستگاه شما",
          "بازی تنظیماتش را فقط روی دستگاه شما نگه می‌دارد: نام‌های بازیکنی که وارد "
          "می‌کنید، "
          "تنظیم صدا، سرعت پویانمایی و انتخاب شما دربارهٔ تبلیغات. این‌ها می‌مانند تا "
          "وقتی "
          "آن‌ها را تغییر دهید یا بازی را حذف کنید؛ در مرورگر، تا وقتی داده‌های سایت را "
          "پاک "
          "کنید."},
         {"بازی آنلاین",
          "بازی برای پیدا کردن حریف، بدون حساب کاربری وارد سرویس می‌شود. سرویس به دستگاه "
          "شما "
          "یک شناسهٔ ناشناس تصادفی و یک کلید ورود می‌دهد. شناسه و اثری از کلید را نگه "
          "می‌دارد، "
          "هرگز خود کلید را، و هر دو را پس از ۷ روز بی‌استفاده ماندن پاک می‌کند. دستگاه "
          "شما "
          "کلید را فقط تا وقتی بازی باز است نگه می‌دارد."},
         {"لابی‌ها و رله",
          "وقتی دنبال حریف می‌گردید یا منتظر دوستی هستید، سرویس یک لابی با شناسهٔ ناشناس "
          "شما، "
          "نسخهٔ بازی و یک کد پیوستن نگه می‌دارد. لابی وقتی بازیکنانش آن را ترک کنند "
          "پاک "
          "می‌شود، و حداکثر ۳۰ ثانیه پس از آنکه دستگاه میزبان دیگر پاسخ ندهد. در طول "
          "مسابقه، "
          "نام‌ها، تاس‌ها، حرکت‌ها و ایموجی‌ها از رلهٔ سرویس به دستگاه دیگر می‌روند؛ رله "
          "آن‌ها "
          "را می‌رساند و هیچ‌کدام را ذخیره نمی‌کند."},
         {"نام شما",
          "نامی که وارد می‌کنید در آغاز مسابقهٔ آنلاین به دستگاه حریف فرستاده می‌شود تا "
          "روی "
          "صفحهٔ بازی او نمایش داده شود. سرویس آن را نگه نمی‌دارد. هر نامی قبول است؛ لازم "
          "نیست "
          "نام واقعی شما باشد."},
         {"تبلیغات",
          "بازی در اولین اجرا می‌پرسد که آیا می‌تواند تبلیغ نشان دهد. پاسخ شما روی "
          "دستگاهتان "
          "می‌ماند و هر وقت بخواهید می‌توانید آن را با دکمهٔ گزینه‌های حریم خصوصی تغییر "
          "دهید. "
          "تبلیغ‌ها مال خود بازی‌اند: با هیچ شبکهٔ تبلیغاتی تماس گرفته نمی‌شود و چیزی "
          "دربارهٔ "
          "شما برای آن‌ها فرستاده نمی‌شود."},
         {"بدون ردیابی",
          "جز انتخاب شما دربارهٔ تبلیغات، هیچ چیزی دربارهٔ شما یا شیوهٔ بازی‌تان ثبت "
          "نمی‌شود: "
          "نه آمار، نه شناسهٔ تبلیغاتی، نه کوکی، نه موقعیت مکانی. هیچ چیزی فروخته یا به "
          "اشتراک گذاشته نمی‌شود."},
         {"گزارش‌های سرویس",
          "برای کار کردن سرویس، گزارش آن ممکن است نشانی شبکهٔ درخواستی را که ناموفق بوده ثبت "
          "کند، و محدودیت درخواست‌ها برای هر نشانی به مدت یک دقیقه شمرده می‌شود. هیچ‌کدام "
          "برای "
          "شناسایی بازیکنان به کار نمی‌رود."},
     }}},
    {.code = "fr",
     .languageName = "Français",
     .title = "Politique de confidentialité",
     .intro = "Ce jeu est fait pour jouer, pas pour collecter des données. Cette page indique "
              "ce que le jeu et son service en ligne conservent, pourquoi et pendant combien de "
              "temps.",
     .sections = {{
         {"Sur votre appareil",
          "Le jeu conserve ses réglages sur votre appareil et nulle part ailleurs : les noms de "
          "joueurs que vous saisissez, le réglage du son, la vitesse des animations et votre "
          "choix concernant les publicités. Ils restent jusqu'à ce que vous les changiez ou "
          "supprimiez le jeu ; dans un navigateur, jusqu'à ce que vous effaciez les données du "
          "site."},
         {"Jouer en ligne",
          "Pour vous mettre en relation avec un autre joueur, le jeu se connecte au service "
          "sans compte. Le service attribue à votre appareil un identifiant anonyme aléatoire "
          "et une clé de connexion. Il conserve l'identifiant et une empreinte de la clé, "
          "jamais la clé elle-même, et supprime les deux après 7 jours sans utilisation. Votre "
          "appareil ne garde la clé que tant que le jeu est ouvert."},
         {"Salons et relais",
          "Pendant que vous cherchez un adversaire ou attendez un ami, le service conserve un "
          "salon avec votre identifiant anonyme, la version du jeu et un code d'accès. Le salon "
          "est supprimé quand ses joueurs le quittent, et au plus tard 30 secondes après que "
          "l'appareil de l'hôte a cessé de répondre. Pendant la partie, les noms, les lancers, "
          "les coups et les émojis passent par le relais du service jusqu'à l'autre appareil ; "
          "le relais les transmet et n'en conserve aucun."},
         {"Votre nom",
          "Le nom que vous saisissez est envoyé à l'appareil de votre adversaire au début d'une "
          "partie en ligne, pour qu'il s'affiche sur son plateau. Le service ne le conserve "
          "pas. N'importe quel nom convient ; ce n'est pas forcément votre vrai nom."},
         {"Publicités",
          "Au premier lancement, le jeu demande s'il peut afficher des publicités. Votre "
          "réponse reste sur votre appareil et vous pouvez la modifier à tout moment avec le "
          "bouton des options de confidentialité. Les publicités sont celles du jeu lui-même : "
          "aucune régie publicitaire n'est contactée et rien vous concernant n'est envoyé pour "
          "elles."},
         {"Aucun suivi",
          "En dehors de votre choix concernant les publicités, rien n'est enregistré sur vous "
          "ni sur votre façon de jouer : pas de statistiques, pas d'identifiant publicitaire, "
          "pas de cookies, pas de localisation. Rien n'est vendu ni partagé."},
         {"Journaux du service",
          "Pour faire fonctionner le service, son journal peut noter l'adresse réseau d'une "
          "requête qui a échoué, et les limites de requêtes comptent par adresse pendant une "
          "minute. Rien de cela ne sert à identifier les joueurs."},
     }}},
    {.code = "it",
     .languageName = "Italiano",
     .title = "Informativa sulla privacy",
     .intro = "Questo gioco è fatto per giocare, non per raccogliere dati. Questa pagina spiega "
              "che cosa conservano il gioco e il suo servizio online, perché e per quanto "
              "tempo.",
     .sections = {{
         {"Sul tuo dispositivo",
          "Il gioco conserva le sue impostazioni sul tuo dispositivo e da nessun'altra parte: i "
          "nomi dei giocatori che scrivi, l'impostazione dell'audio, la velocità delle "
          "animazioni e la tua scelta sulla pubblicità. Restano finché non le cambi o non "
          "rimuovi il gioco; in un browser, finché non cancelli i dati del sito."},
         {"Giocare online",
          "Per abbinarti a un altro giocatore, il gioco accede al servizio senza un account. Il "
          "servizio assegna al tuo dispositivo un identificativo anonimo casuale e una chiave "
          "di accesso. Conserva l'identificativo e un'impronta della chiave, mai la chiave "
          "stessa, e li cancella entrambi dopo 7 giorni di inutilizzo. Il tuo dispositivo tiene "
          "la chiave solo finché il gioco è aperto."},
         {"Stanze e relay",
          "Mentre cerchi un avversario o aspetti un amico, il servizio conserva una stanza con "
          "il tuo identificativo anonimo, la versione del gioco e un codice di accesso. La "
          "stanza viene cancellata quando i suoi giocatori la lasciano e al più tardi 30 "
          "secondi dopo che il dispositivo di chi l'ha creata smette di rispondere. Durante la "
          "partita, nomi, lanci, mosse ed emoji passano attraverso il relay del servizio fino "
          "all'altro dispositivo; il relay li inoltra e non ne conserva nessuno."},
         {"Il tuo nome",
          "Il nome che scrivi viene inviato al dispositivo dell'avversario all'inizio di una "
          "partita online, perché compaia sulla sua plancia. Il servizio non lo conserva. Va "
          "bene qualsiasi nome; non deve per forza essere quello vero."},
         {"Pubblicità",
          "Al primo avvio il gioco chiede se può mostrare pubblicità. La tua risposta resta sul "
          "tuo dispositivo e puoi cambiarla in qualsiasi momento con il pulsante delle opzioni "
          "sulla privacy. Le pubblicità sono del gioco stesso: nessuna rete pubblicitaria viene "
          "contattata e nulla su di te viene inviato per esse."},
         {"Nessun tracciamento",
          "A parte la tua scelta sulla pubblicità, non viene registrato nulla su di te o su come "
          "giochi: niente statistiche, niente identificativo pubblicitario, niente cookie, "
          "niente posizione. Nulla viene venduto o condiviso."},
         {"Registri del servizio",
          "Per far funzionare il servizio, il suo registro può annotare l'indirizzo di rete di "
          "una richiesta non riuscita, e i limiti alle richieste contano per indirizzo per un "
          "minuto. Nulla di questo serve a identificare i giocatori."},
     }}},
    {.code = "pt",
     .languageName = "Português",
     .title = "Política de privacidade",
     .intro = "Este jogo foi feito para jogar, não para coletar dados. Esta página diz o que o "
              "jogo e seu serviço on-line guardam, para quê e por quanto tempo.",
     .sections = {{
         {"No seu aparelho",
          "O jogo guarda as configurações no seu aparelho e em nenhum outro lugar: os nomes de "
          "jogador que você digita, a configuração de som, a velocidade das animações e a sua "
          "escolha sobre anúncios. Elas ficam até você mudá-las ou remover o jogo; no "
          "navegador, até você apagar os dados do site."},
         {"Jogar on-line",
          "Para encontrar outro jogador para você, o jogo entra no serviço sem conta. O serviço "
          "dá ao seu aparelho um identificador anônimo aleatório e uma chave de acesso. Ele "
          "guarda o identificador e uma impressão digital da chave, nunca a própria chave, e "
          "apaga os dois após 7 dias sem uso. Seu aparelho guarda a chave só enquanto o jogo "
          "está aberto."},
         {"Salas e retransmissão",
          "Enquanto você procura um adversário ou espera um amigo, o serviço guarda uma sala "
          "com o seu identificador anônimo, a versão do jogo e um código de acesso. A sala é "
          "apagada quando seus jogadores saem e, no máximo, 30 segundos depois que o aparelho "
          "do anfitrião para de responder. Durante a partida, nomes, lances de dados, jogadas e "
          "emojis passam pela retransmissão do serviço até o outro aparelho, que os repassa sem "
          "guardar nenhum."},
         {"Seu nome",
          "O nome que você digita é enviado ao aparelho do adversário no início de uma partida "
          "on-line, para aparecer no tabuleiro dele. O serviço não o guarda. Qualquer nome "
          "serve; não precisa ser o verdadeiro."},
         {"Anúncios",
          "Na primeira vez que é aberto, o jogo pergunta se pode mostrar anúncios. Sua resposta "
          "fica no seu aparelho, e você pode mudá-la a qualquer momento com o botão de opções "
          "de privacidade. Os anúncios são do próprio jogo: nenhuma rede de anúncios é "
          "contatada e nada sobre você é enviado para eles."},
         {"Sem rastreamento",
          "Além da sua escolha sobre anúncios, nada é registrado sobre você ou sobre como você "
          "joga: sem estatísticas, sem identificador de publicidade, sem cookies, sem "
          "localização. Nada é vendido ou compartilhado."},
         {"Registros do serviço",
          "Para manter o serviço funcionando, o registro dele pode anotar o endereço de rede de "
          "uma solicitação que falhou, e os limites de solicitações contam por endereço durante "
          "um minuto. Nada disso é usado para identificar jogadores."},
     }}},
    {.code = "ru",
     .languageName = "Русский",
     .title = "Политика конфиденциальности",
     .intro = "Эта игра создана для игры, а не для сбора данных. Здесь сказано, что хранят игра "
              "и её онлайн-сервис, зачем и как долго.",
     .sections = {{
         {"На вашем устройстве",
          "Игра хранит настройки только на вашем устройстве: введённые имена игроков, "
          "настройку звука, скорость анимации и ваш выбор насчёт рекламы. Они остаются, пока "
          "вы их не измените или не удалите игру; в браузере — пока вы не очистите данные "
          "сайта."},
         {"Игра по сети",
          "Чтобы найти вам соперника, игра входит в сервис без учётной записи. Сервис выдаёт "
          "вашему устройству случайный анонимный идентификатор и ключ входа. Он хранит "
          "идентификатор и отпечаток ключа, но никогда сам ключ, и удаляет их через 7 дней без "
          "использования. Ваше устройство держит ключ, только пока игра запущена."},
         {"Лобби и ретранслятор",
          "Пока вы ищете соперника или ждёте друга, сервис хранит лобби с вашим анонимным "
          "идентификатором, версией игры и кодом для входа. Лобби удаляется, когда игроки его "
          "покидают, и не позднее чем через 30 секунд после того, как устройство создателя "
          "перестаёт отвечать. Во время партии имена, броски, ходы и эмодзи идут через "
          "ретранслятор сервиса на другое устройство; ретранслятор передаёт их дальше и ничего "
          "из этого не хранит."},
         {"Ваше имя",
          "Введённое имя отправляется на устройство соперника в начале онлайн-партии, чтобы "
          "его было видно на его доске. Сервис его не хранит. Подойдёт любое имя, не "
          "обязательно настоящее."},
         {"Реклама",
          "При первом запуске игра спрашивает, можно ли показывать рекламу. Ваш ответ хранится "
          "на устройстве, и его можно изменить в любой момент кнопкой параметров "
          "конфиденциальности. Реклама — собственная реклама игры: никакие рекламные сети не "
          "используются, и ничего о вас для неё не отправляется."},
         {"Без отслеживания",
          "Кроме вашего выбора насчёт рекламы, о вас и вашей игре ничего не записывается: ни "
          "аналитики, ни рекламного идентификатора, ни cookie, ни местоположения. Ничего не "
          "продаётся и не передаётся."},
         {"Журналы сервиса",
          "Для работы сервиса в его журнал может попасть сетевой адрес неудавшегося запроса, а "
          "ограничения на число запросов считаются по адресу в течение минуты. Ни то, ни "
          "другое не используется для опознания игроков."},
     }}},
    {.code = "tr",
     .languageName = "Türkçe",
     .title = "Gizlilik politikası",
     .intro = "Bu oyun veri toplamak için değil, oynamak için yapıldı. Bu sayfa oyunun ve "
              "çevrim içi hizmetinin neyi, neden ve ne kadar süre sakladığını anlatır.",
     .sections = {{
         {"Cihazınızda",
          "Oyun ayarlarını yalnızca cihazınızda saklar: yazdığınız oyuncu adları, ses ayarı, "
          "animasyon hızı ve reklamlarla ilgili seçiminiz. Siz değiştirene ya da oyunu "
          "kaldırana kadar kalırlar; tarayıcıda, sitenin verilerini silene kadar."},
         {"Çevrim içi oynamak",
          "Sizi başka bir oyuncuyla eşleştirmek için oyun hizmete hesapsız giriş yapar. Hizmet "
          "cihazınıza rastgele, anonim bir kimlik ve bir giriş anahtarı verir. Kimliği ve "
          "anahtarın bir parmak izini saklar, anahtarın kendisini asla saklamaz; ikisini de 7 "
          "gün kullanılmadığında siler. Cihazınız anahtarı yalnızca oyun açıkken tutar."},
         {"Lobiler ve aktarıcı",
          "Siz rakip ararken ya da bir arkadaşınızı beklerken hizmet; anonim kimliğinizi, "
          "oyunun sürümünü ve bir katılma kodunu içeren bir lobi saklar. Lobi, oyuncuları "
          "ayrıldığında ve en geç kurucunun cihazı yanıt vermeyi bıraktıktan 30 saniye sonra "
          "silinir. Maç sırasında adlar, zarlar, hamleler ve emojiler hizmetin aktarıcısı "
          "üzerinden diğer cihaza gider; aktarıcı bunları iletir ve hiçbirini saklamaz."},
         {"Adınız",
          "Yazdığınız ad, çevrim içi bir maçın başında rakibinizin tahtasında görünsün diye "
          "onun cihazına gönderilir. Hizmet adı saklamaz. Herhangi bir ad olur; gerçek adınız "
          "olması gerekmez."},
         {"Reklamlar",
          "Oyun ilk açılışta reklam gösterip gösteremeyeceğini sorar. Yanıtınız cihazınızda "
          "kalır ve gizlilik seçenekleri düğmesiyle istediğiniz zaman değiştirebilirsiniz. "
          "Reklamlar oyunun kendi reklamlarıdır: hiçbir reklam ağına bağlanılmaz ve bunlar için "
          "sizinle ilgili hiçbir şey gönderilmez."},
         {"İzleme yok",
          "Reklam seçiminiz dışında sizinle ya da nasıl oynadığınızla ilgili hiçbir şey "
          "kaydedilmez: analiz yok, reklam kimliği yok, çerez yok, konum yok. Hiçbir şey "
          "satılmaz ya da paylaşılmaz."},
         {"Hizmet kayıtları",
          "Hizmetin çalışması için kayıtlarına başarısız bir isteğin ağ adresi düşülebilir; "
          "istek sınırları da adres başına bir dakika boyunca sayılır. Bunların hiçbiri "
          "oyuncuları tanımak için kullanılmaz."},
     }}},
};

}  // namespace

// The span views the table without copying it. The table is a compile-time constant with static
// lifetime, so the span and references to its entries stay valid for the whole run and can be read
// from several threads at once. Callers depend on some properties of the entries: there is at
// least one, and the codes are lower-case and distinct, since the lookup lowers only the requested
// tag and stops at the first match.
std::span<const PrivacyTexts> AllPrivacyTexts() {
    // The span takes its length from the array's type, so a new language needs only a new entry:
    // lookup and links pick it up without a count to update. When a fact changes, search each
    // translation by meaning, not by digits: the 7 days and 30 seconds are written with Persian
    // digits in the "fa" entry, and the one-minute limit is spelled out in words. Adjacent
    // literals are joined with nothing between them, so each piece of a sentence must keep its
    // trailing space. Bodies are escaped and put in a single paragraph, so they hold plain text,
    // not markup.
    return kTexts;
}

}  // namespace bg::server
