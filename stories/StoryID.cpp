#include "stories/StoryID.h"

namespace {
constexpr const char* kNames[STORY_ID_COUNT] = {
    "GlassOfWater", "ShockDeath", "LastTrain", "OpenDoor", "Accident",
    "Museum", "Jumping6th", "Blackout", "NotNow", "Kidnap",
    "Pharmacy", "BothGround", "Doctor", "Lost", "WaterWatch",
    "EarlyDeath", "Light", "NoSurprise", "Pum", "LethalDiner",
    "AViewToDie", "Fire", "Waiter", "Password", "LuckyMe",
    "Here", "NotSoSerious", "Miracle", "Cry", "Wedding",
    "JobDeath", "Twins", "Cassette", "SweetDreams", "Fratricide",
    "TryHard", "DeathDelayed", "EmployeeOfTheMonth", "Wind", "Parrot",
    "Diamond", "Parachute", "NakedMan", "Lighthouse", "Garbage",
    "DressedToDie", "Frozen", "TheBirds", "PremonitoryDream", "DeathAtTheWheel",
    "TheDancingDead", "NotGuilty", "HangedMan", "TurtleSoup", "HighHeels",
    "Bankrupt", "Snow", "BestDay", "Cleopatra", "Treasure",
    "Starving", "PerfectCrime", "Elevator", "Water", "Snoring",
    "Mechanic", "GoodPlan", "Party", "PointBlankRange", "Island",
    "RadioSilence", "ForgottenBook", "BreastAugmentation", "ActorsFight", "PlanePush",
    "DeathAir", "ByeByeBra", "Magician", "Drunk", "IslandSavings",
    "ChessVictory", "ElectricChair", "CoinCollector", "LastSMS", "ManInTheAds",
    "HotelSniper", "BlackCat", "GrenadeGift", "TideTookBook", "LethalLobster",
    "RunningToDeath", "HandsUp", "Widow", "HospitalScissors", "Library",
    "NocterraDetective", "BrokenGlassesClown", "MarathonShot", "RunForrestKnives", "SacredDeath",
    "KnockJames", "StairsHeartAttack", "Chainsaw", "BloodyHandMosquito", "DeathSchoolCompliment",
    "TripMovingHouse", "LastPerformanceClapping", "ZooTicket", "EscapeRoom", "Funeral",
    "ClockInPackage", "SmashingCar", "Carousel", "CandleShop", "FakeDeath",
    "BoatLadder", "RingChoking", "CrimeScene", "Goal", "SwordSwallower",
    "ThiefBaby", "ThiefUnderBed", "PrisonGuard", "NewYearTV", "KnifeTattoo",
    "FishRestaurant", "KeyString", "StreetLightScammer", "HappyDeathDonor", "PokerDiamonds",
    "GrandCanyon", "SerialWriter", "SoccerHit", "BedSurprise", "SuicideNote",
    "BeheadedDoll", "GraveSmiling", "SoldierLocket", "RainCat", "BuildingGreeting",
    "RunningOverTv", "TreasureIsland", "Cave", "SmsFromHell", "ChuuuChuuu",
    "CircusLion", "DogChain", "CoupleMovie", "LastSongCarSneeze", "ShoesBlistering",
    "SurpriseHomeGun", "ForestMadmen", "ExhibitionCheating", "BestLawyer", "RunningFromInsurance",
    "RoadMotorbikes", "FloodedSchool", "CrashCarInsuranceScammer", "IdentificationParade", "BeeParfum",
    "IceCreamFridge", "FishingWatchRobber", "MetalSingerFlames", "NuclearBlind", "LipstickBlindDate",
    "Buffoon", "ShipRestaurant", "DeadAtThePit", "LyingNecktie", "AutomaticCarBurglar",
    "Sauna", "MorningShower", "SantaChimney", "HotelWiFi", "BusShout",
    "ToyGuns", "BlackFriday", "Gravedigger", "Snowman", "MalariaKnife",
    "CliffCar", "PolicePhoneRinging", "Paintball", "InsurancePhones", "FakeSuicide",
    "ThreeWomen", "Quicksands", "FumataBianca", "TruckWasp", "WalletForgotten",
    "Astronaut", "BurglarReturnedCar", "SportsCar", "MonaLisa", "BabyDelivery",
    "Locksmiths", "LeftShoes", "JunglePaper", "MuderManuscript", "BurialRecording",
    "RatExperiment", "BachelorParty", "MosquitoMap", "TurningBackTaxi", "BookModeling",
    "PointingButcher", "DisgustingActress", "LaughingGas", "FiremanThroughWindow", "EletricShockNeck",
    "ChessTie",
};
} // namespace

std::string StoryIDName(StoryID id) {
    const int v = static_cast<int>(id);
    if (v < 0 || v >= STORY_ID_COUNT) return std::to_string(v);
    return kNames[v];
}
