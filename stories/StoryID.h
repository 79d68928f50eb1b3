// stories/StoryID.h
//
// The 211 story identifiers. Their member names are part of the stored format (the solved
// marks are keyed by them), so they are spelled exactly as here, misspellings included.
#pragma once

#include <string>

enum class StoryID : int {
    GlassOfWater = 0, ShockDeath = 1, LastTrain = 2, OpenDoor = 3, Accident = 4,
    Museum = 5, Jumping6th = 6, Blackout = 7, NotNow = 8, Kidnap = 9,
    Pharmacy = 10, BothGround = 11, Doctor = 12, Lost = 13, WaterWatch = 14,
    EarlyDeath = 15, Light = 16, NoSurprise = 17, Pum = 18, LethalDiner = 19,
    AViewToDie = 20, Fire = 21, Waiter = 22, Password = 23, LuckyMe = 24,
    Here = 25, NotSoSerious = 26, Miracle = 27, Cry = 28, Wedding = 29,
    JobDeath = 30, Twins = 31, Cassette = 32, SweetDreams = 33, Fratricide = 34,
    TryHard = 35, DeathDelayed = 36, EmployeeOfTheMonth = 37, Wind = 38, Parrot = 39,
    Diamond = 40, Parachute = 41, NakedMan = 42, Lighthouse = 43, Garbage = 44,
    DressedToDie = 45, Frozen = 46, TheBirds = 47, PremonitoryDream = 48, DeathAtTheWheel = 49,
    TheDancingDead = 50, NotGuilty = 51, HangedMan = 52, TurtleSoup = 53, HighHeels = 54,
    Bankrupt = 55, Snow = 56, BestDay = 57, Cleopatra = 58, Treasure = 59,
    Starving = 60, PerfectCrime = 61, Elevator = 62, Water = 63, Snoring = 64,
    Mechanic = 65, GoodPlan = 66, Party = 67, PointBlankRange = 68, Island = 69,
    RadioSilence = 70, ForgottenBook = 71, BreastAugmentation = 72, ActorsFight = 73, PlanePush = 74,
    DeathAir = 75, ByeByeBra = 76, Magician = 77, Drunk = 78, IslandSavings = 79,
    ChessVictory = 80, ElectricChair = 81, CoinCollector = 82, LastSMS = 83, ManInTheAds = 84,
    HotelSniper = 85, BlackCat = 86, GrenadeGift = 87, TideTookBook = 88, LethalLobster = 89,
    RunningToDeath = 90, HandsUp = 91, Widow = 92, HospitalScissors = 93, Library = 94,
    NocterraDetective = 95, BrokenGlassesClown = 96, MarathonShot = 97, RunForrestKnives = 98, SacredDeath = 99,
    KnockJames = 100, StairsHeartAttack = 101, Chainsaw = 102, BloodyHandMosquito = 103, DeathSchoolCompliment = 104,
    TripMovingHouse = 105, LastPerformanceClapping = 106, ZooTicket = 107, EscapeRoom = 108, Funeral = 109,
    ClockInPackage = 110, SmashingCar = 111, Carousel = 112, CandleShop = 113, FakeDeath = 114,
    BoatLadder = 115, RingChoking = 116, CrimeScene = 117, Goal = 118, SwordSwallower = 119,
    ThiefBaby = 120, ThiefUnderBed = 121, PrisonGuard = 122, NewYearTV = 123, KnifeTattoo = 124,
    FishRestaurant = 125, KeyString = 126, StreetLightScammer = 127, HappyDeathDonor = 128, PokerDiamonds = 129,
    GrandCanyon = 130, SerialWriter = 131, SoccerHit = 132, BedSurprise = 133, SuicideNote = 134,
    BeheadedDoll = 135, GraveSmiling = 136, SoldierLocket = 137, RainCat = 138, BuildingGreeting = 139,
    RunningOverTv = 140, TreasureIsland = 141, Cave = 142, SmsFromHell = 143, ChuuuChuuu = 144,
    CircusLion = 145, DogChain = 146, CoupleMovie = 147, LastSongCarSneeze = 148, ShoesBlistering = 149,
    SurpriseHomeGun = 150, ForestMadmen = 151, ExhibitionCheating = 152, BestLawyer = 153, RunningFromInsurance = 154,
    RoadMotorbikes = 155, FloodedSchool = 156, CrashCarInsuranceScammer = 157, IdentificationParade = 158, BeeParfum = 159,
    IceCreamFridge = 160, FishingWatchRobber = 161, MetalSingerFlames = 162, NuclearBlind = 163, LipstickBlindDate = 164,
    Buffoon = 165, ShipRestaurant = 166, DeadAtThePit = 167, LyingNecktie = 168, AutomaticCarBurglar = 169,
    Sauna = 170, MorningShower = 171, SantaChimney = 172, HotelWiFi = 173, BusShout = 174,
    ToyGuns = 175, BlackFriday = 176, Gravedigger = 177, Snowman = 178, MalariaKnife = 179,
    CliffCar = 180, PolicePhoneRinging = 181, Paintball = 182, InsurancePhones = 183, FakeSuicide = 184,
    ThreeWomen = 185, Quicksands = 186, FumataBianca = 187, TruckWasp = 188, WalletForgotten = 189,
    Astronaut = 190, BurglarReturnedCar = 191, SportsCar = 192, MonaLisa = 193, BabyDelivery = 194,
    Locksmiths = 195, LeftShoes = 196, JunglePaper = 197, MuderManuscript = 198, BurialRecording = 199,
    RatExperiment = 200, BachelorParty = 201, MosquitoMap = 202, TurningBackTaxi = 203, BookModeling = 204,
    PointingButcher = 205, DisgustingActress = 206, LaughingGas = 207, FiremanThroughWindow = 208, EletricShockNeck = 209,
    ChessTie = 210,
};

inline constexpr int STORY_ID_COUNT = 211;

// The member name of an id; a value that is no member gives its decimal digits.
std::string StoryIDName(StoryID id);
