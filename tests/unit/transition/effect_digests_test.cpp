#include <doctest/doctest.h>

#include <cstdint>
#include <algorithm>

#include "transition/effect_table.h"
#include "transition/transition_fixtures.h"

using namespace ssaver;
using namespace ssaver::testing;

namespace {

// Every frame of every effect, pinned: a reworking of the effects' code must not
// change a single colour. Each digest covers all frames of one transition, hashed
// over the visible colour channels only, so it does not depend on how the frames
// are laid out in memory.
struct DigestCase {
    const char* name;
    int width, height;
    int step;  // percent per step; 7 leaves uneven gaps between steps
};

const DigestCase kCases[] = {
    {"wide, odd sizes", 41, 29, 4},
    {"tall", 30, 77, 4},
    {"wide, steps of 7", 97, 71, 7},
    {"large enough for every cell size", 320, 180, 4},
};

std::uint64_t transitionDigest(const Effect& effect, const DigestCase& c) {
    Frame from = patternFrame(c.width, c.height, 1);
    Frame to = patternFrame(c.width, c.height, 2);
    Frame canvas = from;
    EffectScratch scratch;
    scratch.reset(c.width, c.height, 3, 0x00204080);
    if (effect.prepare) effect.prepare(scratch);
    std::uint64_t digest = 1469598103934665603ull;
    for (int previous = 0; previous < 100;) {
        const int progress = std::min(100, previous + c.step);
        effect.draw(EffectFrame::whole(canvas.view(), from.view(), to.view(), progress, previous, scratch));
        digest = colourDigest(canvas.view(), digest);
        previous = progress;
    }
    return digest;
}

// Recorded from the effects as they were first written.
const std::uint64_t kDigests[kEffectCount][4] = {
    {0xff21041bb72a7791ull, 0xe628ebe2ed6d3e1full, 0xd9f81c491cbf3198ull, 0x4d9cbe2753caaf7bull},  // 1 wipe from left
    {0xc3dce8c9ef7ce649ull, 0x7682a24af3010cffull, 0xbb17d6f0f580c674ull, 0xe82009eb659bbe5bull},  // 2 wipe from right
    {0x2ffccf96ee0c01a9ull, 0xb6f6c4314996209bull, 0x7061eaa6a4c0a784ull, 0x4352a3ab520e9903ull},  // 3 wipe from top
    {0xfef1a8fc2c640301ull, 0xa332e68324bae133ull, 0xb0ffcdee91e2461cull, 0xc314bcf232d87403ull},  // 4 wipe from bottom
    {0x1cc08445af92e115ull, 0x73f936118a14f4dfull, 0x374c11dcc67b875aull, 0xe5c4217376841053ull},  // 5 wipe from top left
    {0x7f3f5634abc401a5ull, 0x225c728dc6f6746full, 0x8e84f8a0828d32f2ull, 0x0b57813a876f15f3ull},  // 6 wipe from top right
    {0xbd0de69c33915f8dull, 0x33c9afc97eb31e4full, 0x2660c0ad5f0d6466ull, 0x416ccafa6543c703ull},  // 7 wipe from bottom left
    {0x522ebbf5fce37265ull, 0x9bb64fa76c97b04full, 0xbea393b4809c26beull, 0x08a5a79ca0c49fbbull},  // 8 wipe from bottom right
    {0x808b1b53fc6fc419ull, 0xa4d67f992cd1edd3ull, 0xd2b23df9bf93ddceull, 0x4601df6c54e3d0f3ull},  // 9 barn doors open
    {0xec0d3fc8d8ed95f1ull, 0x294714eed1771d63ull, 0x64dd6cd98668643eull, 0x9bb6a9ba2bba3f53ull},  // 10 barn doors close
    {0xf49ad5f5430d7c3dull, 0x63654b4b54fec6fbull, 0x64e61167c0c2e05eull, 0x57c3382bb39a6703ull},  // 11 split open
    {0xb7940fb45fd456e5ull, 0x2897f587b6ca14f3ull, 0x7617d98ebbd2bf32ull, 0x04e9fa2a18663603ull},  // 12 split close
    {0xfedb74eecadd069dull, 0x4d4372e36ca5959full, 0x96e444fc7e4e19d6ull, 0x2819215d7bb36bf3ull},  // 13 diagonal split
    {0xcbd1bdfa28dd9f25ull, 0xd98cb969b01c25a7ull, 0x334a70584650cf66ull, 0xc00466236785e8fbull},  // 14 anti-diagonal split
    {0x7c610cdb94d8c97bull, 0x8231bebabd295243ull, 0xad43a230a95bc6a8ull, 0x216964e09c957b03ull},  // 15 blinds down, wide
    {0xcd0b21f0cc8bfd59ull, 0x5f8d7e979098aec3ull, 0xac34d6f0487bfafaull, 0xf5d63bae631c0103ull},  // 16 blinds down
    {0xcd0b21f0cc8bfd59ull, 0x5f8d7e979098aec3ull, 0x5e2d3c06205892b6ull, 0x3f7c8e1c1203c103ull},  // 17 blinds down, narrow
    {0xcd0b21f0cc8bfd59ull, 0x5f8d7e979098aec3ull, 0x193fc6b3fb4a9d18ull, 0xcf3ae6be0d2ad903ull},  // 18 blinds down, fine
    {0x9bf53bd0dcc4570bull, 0x1671b5518f9c229full, 0x37cc1fc6a1ccae58ull, 0x953d15f0bb399fb3ull},  // 19 blinds across, wide
    {0x4866eab568668659ull, 0x85920495f32f6743ull, 0x87b3e8f88896b3ceull, 0xa1d529d16da52ecbull},  // 20 blinds across
    {0x4866eab568668659ull, 0x85920495f32f6743ull, 0x8753ca6afd0524e8ull, 0xdd6abd7e86f3cf83ull},  // 21 blinds across, narrow
    {0x4866eab568668659ull, 0x85920495f32f6743ull, 0x4687be9820ee80f2ull, 0x118c1ccb6877d603ull},  // 22 blinds across, fine
    {0x7c8a2e812f485809ull, 0x3091f81111dcf953ull, 0x8795a88f5def6866ull, 0x5a85b24582077c03ull},  // 23 blinds opening down
    {0xeed4922b2c75c889ull, 0x58fc69e6b52c5bd3ull, 0xd760476a47ff563eull, 0x6034317fa904f0ebull},  // 24 blinds opening across
    {0xb14390def3c84341ull, 0x5e547e4cbcc460bfull, 0x09130e06abd8ce7cull, 0x0440d35ed9c5fb5bull},  // 25 comb across
    {0xdc26484cdcd0f179ull, 0xbde162779e4b3c53ull, 0xb13d06cc5a8ab38cull, 0xd648177f9aedd9e3ull},  // 26 comb down
    {0x2cec6786e0468797ull, 0x3701b229eb5d42bbull, 0xd3be9076d4334e5eull, 0x7dd6e83c6318c257ull},  // 27 diagonal blinds
    {0x762baed1ac99d53bull, 0xf113d88cfa4d3361ull, 0x61af2be8932edf90ull, 0x58cdff68fc642a87ull},  // 28 anti-diagonal blinds
    {0x39b2e4300494746dull, 0xa909f2d381e209c7ull, 0x1a88a2f7158bd8e6ull, 0x30db333301f8f383ull},  // 29 staggered blinds down
    {0x43ff7566a315a95full, 0x54b1f7354e63bba1ull, 0x0d965672c8c14d22ull, 0x612b9abb7e5697f3ull},  // 30 staggered blinds across
    {0xe7bc46885bade281ull, 0x54d536dd6b6c13cbull, 0x054d7ad0ba1fb826ull, 0x6494a2c4d0e8824bull},  // 31 checkerboard across
    {0x3d3b2697ecc3fc61ull, 0x82ccd26c4c402dfbull, 0xe45223759cef5568ull, 0x2f938ffdf7f6a293ull},  // 32 checkerboard down
    {0x6f590d2989f61661ull, 0x50e1c6c0196bafbbull, 0xff4cf0410283e0ccull, 0x037ac09e4b2b06e3ull},  // 33 checkerboard at random
    {0xddcbefb4bc8108f7ull, 0x40472056d842cccfull, 0x111bdefd1836fabaull, 0xe77b0414cc3147d3ull},  // 34 checkerboard boxes
    {0xcc531c5cc55c80fdull, 0xca23c62f902c47efull, 0x2dcae0c4a8538522ull, 0x30ce7a826d287595ull},  // 35 random blocks, small
    {0xcc531c5cc55c80fdull, 0xca23c62f902c47efull, 0x2dcae0c4a8538522ull, 0x6e30038f0d578d0bull},  // 36 random blocks
    {0xa8470b220d53aeffull, 0xfe885b0c4d02e66bull, 0x5bf2361704b9e528ull, 0x87c9b661f757e19bull},  // 37 random blocks, large
    {0xb69ca18f39565721ull, 0x580a16e6d3919413ull, 0x8b5a62c33d88341cull, 0xb8b24e15b988e983ull},  // 38 random lines
    {0x4af31da553ac7a05ull, 0x96791ea744a7b63bull, 0x209e4b2e443dd8c0ull, 0x2e4ff59e235a3eebull},  // 39 random columns
    {0x1d7d21a977019565ull, 0x8293d870255516cbull, 0x76e7d43ea5533092ull, 0xe97902597411b583ull},  // 40 random bars
    {0x87b2170ca296beb9ull, 0xd16d22bc023341a7ull, 0x09be283b5ede2bfaull, 0x7548a9b1b7efb6c3ull},  // 41 random upright bars
    {0xb43130fe29b7254full, 0x84115635bd4a6e9bull, 0xe6d694f375fa9d2eull, 0x73b28cea768a96dfull},  // 42 pixel dissolve
    {0x0ba8eecb4e66f275ull, 0xb77f25349a87668bull, 0x50629a8b8a153086ull, 0x5d4fab09150e6bd5ull},  // 43 dissolving wipe
    {0x0cd89ef340ce19edull, 0xbd327d661edd6307ull, 0x1e234b7433afdc12ull, 0x2a48216bd47b26a3ull},  // 44 circle in
    {0x5dd5f8f460ab5c7dull, 0xd15113f4e19d234full, 0xb26a798e4d61428aull, 0x8bc793d662551933ull},  // 45 circle out
    {0x8b6097bb810a48c9ull, 0x2ec5ee4cc868cfa7ull, 0x50c204488c6d4f76ull, 0x0fa64377906fd1c7ull},  // 46 ellipse in
    {0x637b73353a0025e1ull, 0xd202106d5305aa37ull, 0x7aed39c610598ceaull, 0x7ba373c374f2c54bull},  // 47 ellipse out
    {0x58ff8fbd3b20a8f5ull, 0x68a5d5f633e8b5cbull, 0x131044d9e8802022ull, 0x4c3f34e870fbc4a3ull},  // 48 diamond in
    {0xfb83c39277138ca5ull, 0x77426a07b42ac467ull, 0x6fe5c6db6de7a48aull, 0xeef9dc378d4397e3ull},  // 49 diamond out
    {0x8f4ece07bd3a9935ull, 0xbc1b7be2b7cdf7f3ull, 0x203c41e9d429b616ull, 0x66dce61844dcd00bull},  // 50 box in
    {0xe75d60c82fc002d5ull, 0x495c13316eef216bull, 0x36a17f0023941326ull, 0xdd96f03078c5cdebull},  // 51 box out
    {0x5c3ee92def564a87ull, 0x6ec359d8bda14887ull, 0xc85da41647411e66ull, 0x7c7c61237a4ff937ull},  // 52 star in
    {0x5b2c88e15641f84dull, 0xcd80e6bfc77b31efull, 0xaf0f76ebe7bd442cull, 0xec904d80cc22eaebull},  // 53 star out
    {0x37fa8f1ba62711b9ull, 0x049e2d88abf1d2fbull, 0x4c401aeeb9462edeull, 0x152613c5a8e4240bull},  // 54 cross in
    {0xccdfa014139b9639ull, 0x7e889d561bc9794bull, 0x666d815d069b433aull, 0xb03e9815fad2504bull},  // 55 cross out
    {0x2ef82666dfb170cdull, 0x1525d25cdc34e58dull, 0x101915ec972bb14cull, 0xb636ac0c99a78761ull},  // 56 circle from top left
    {0xbbeba5b7598ad3cdull, 0xb10c2c0565accf01ull, 0xbaf0fba094cdbea0ull, 0x8d7b32f749d5b60dull},  // 57 circle from top right
    {0xf7760940e11ccd2dull, 0x64b7d7168737e26dull, 0x8028d16dc4ae99f0ull, 0x429a2c0bd2fdcc95ull},  // 58 circle from bottom left
    {0x40aa783e3746d925ull, 0xe1400901db6e7351ull, 0x84a678154d1e05dcull, 0xeb57807753ba4fb5ull},  // 59 circle from bottom right
    {0xe4f9ad7fac00e9e1ull, 0xa196ac078e44bd47ull, 0x730c4564055eaa50ull, 0x44e5c2fc4de7c563ull},  // 60 half circle from top
    {0x6e946a52b7a1a439ull, 0x9d4a91c780b9415full, 0x10fbf42eadde64c8ull, 0xb12d8e7f488d8aabull},  // 61 half circle from bottom
    {0xde93e8c03313a3abull, 0x9adcca5163d97813ull, 0x378b07ab6c64c7acull, 0xa4359cb670477045ull},  // 62 clock
    {0x8acf4574d1851e73ull, 0xdbe17df9c97cb6c3ull, 0xf3bd010180de9c5cull, 0xc50b7f678065ad21ull},  // 63 clock backwards
    {0xa5786dc8f3240091ull, 0xc08710d016f2c59bull, 0xd0dffd4bc98bce3eull, 0x3b25c4d4ffe7d43dull},  // 64 clock from nine
    {0xd0e2d790d9b8b381ull, 0xeeae9e98b607b4bbull, 0x5bf0f0a6dcf08d7eull, 0xa281fd8aa92b7e03ull},  // 65 fan from top
    {0xd53669701fd228c9ull, 0xdf8eb4886bf77293ull, 0x91eaf7647ca3c31aull, 0x8487a90c7d0a2babull},  // 66 fan from bottom
    {0x583d928bd04c0f71ull, 0x3b46f613b8d8850bull, 0x54137db10d8ddcb2ull, 0x88adff75f32bb84bull},  // 67 double sweep
    {0x3ab843225d88bc19ull, 0xcade74abd34806c7ull, 0x270d7682c038d5beull, 0xccd033d17d189e2full},  // 68 windmill
    {0x5c7bb9a999d65861ull, 0x15d338b641d4bdcfull, 0xbc6f34945888b214ull, 0x6eff350a11858379ull},  // 69 sweep from corner
    {0xa3c8791debe7cd09ull, 0x51b576bb8ae72f21ull, 0x606e3cac9faf9398ull, 0x6257cba8ef8ce7dfull},  // 70 pendulum
    {0x22ae52283ca48a3bull, 0x785224b6cb4035dfull, 0x83b9ad8a428158fcull, 0x9b44c0954a0addebull},  // 71 spiral out
    {0x79fb226c849b7dcbull, 0x8cf81458c960bf61ull, 0x893c9a75c21cedf0ull, 0x388ae8cb95beb551ull},  // 72 spiral in
    {0x9a6af3fba9dceb67ull, 0xc98a90b818ca25c5ull, 0x862d9d79008740a6ull, 0x67f375808c373097ull},  // 73 block spiral in
    {0x0b9cc8740f973effull, 0x48e5cd254ed45e8dull, 0x3a50d5dccd086c00ull, 0xa989a02fa2231be3ull},  // 74 block spiral out
    {0xee7058d9ef2c699dull, 0xe5c0bfe5be541099ull, 0xd1b5d5ea008dac8eull, 0x8c26611951ae1f3bull},  // 75 snake across
    {0x965b06df6aecf2edull, 0xea51f19e7c26afe7ull, 0x46318696c9a668daull, 0xa20a7a33d4198787ull},  // 76 snake down
    {0x4d6a5a82a9c7e3cbull, 0x4478d86365733be7ull, 0x813e7ff2d1c47c56ull, 0xdfac0e9da3146da3ull},  // 77 double snake
    {0xf6b440c3f9760b25ull, 0x7c5b21af011d2e85ull, 0x51e89d81e15beb6cull, 0xb012cc5642090505ull},  // 78 zigzag blocks
    {0xe5e20d6178d6405full, 0xce9713e934e54ab3ull, 0xe349656bee9e9f54ull, 0x30e5f1fb6019f0dfull},  // 79 circle grid
    {0xedbaa95def1775a5ull, 0x7a6da88f25926e1full, 0xecf4ddbed7ff211eull, 0x11dabf1d35c33e4full},  // 80 rings
    {0xac7b300b6f359649ull, 0x7e0c25e66ee0248dull, 0xad8e2170132432b0ull, 0xb44af8ca8473e4f3ull},  // 81 wave across
    {0x7861dcbc36bd28f3ull, 0x2266cff2171cb64bull, 0x512289a4f5253706ull, 0x79f9749ee5f69883ull},  // 82 wave down
    {0x4d54c893ae2439b7ull, 0xe09483b734c0393bull, 0xecec7065846f2c46ull, 0x80579f81bb544605ull},  // 83 rain
    {0xc2b52dc5fa36058dull, 0xbd3abf3788b3f94bull, 0xa164de55de32975cull, 0x5ca76966a9bb507dull},  // 84 staircase
    {0x91ae9119cccef14dull, 0x5d84ae9da27fae17ull, 0x9d088c69611bd836ull, 0x4c869b1184b7b063ull},  // 85 sawtooth down
    {0xbd7554b9f2ef472full, 0x9246b2f24bf51cedull, 0xa7024da1be7cd7fcull, 0x2d60fad4b5354a4bull},  // 86 tiles
    {0xa85f5e81c74029f1ull, 0x9536448d8ec7be33ull, 0xd40f16885c9e5b40ull, 0x51bfbd5aa39d5133ull},  // 87 push from left
    {0x85354694805a4951ull, 0xbb2d022a0035d58bull, 0xa419e551cdbc1348ull, 0x9246ba3ebd581f33ull},  // 88 push from right
    {0xc62435f2ece99c79ull, 0x638cac0f9f54189bull, 0x5f2806468d3863aeull, 0x34e42ba2072b8983ull},  // 89 push from top
    {0xbb78fe49366b1891ull, 0x0a086b1635d88b8bull, 0xbab8171c99108ee2ull, 0xdd266b04c7e01083ull},  // 90 push from bottom
    {0x565dcfcf0cb1eb39ull, 0xb075552cbf7ae11bull, 0x3711066f6f90b400ull, 0xd6a32ee047054723ull},  // 91 cover from left
    {0x25159a6a86a4c3c1ull, 0x4a4e77fa7008c3b3ull, 0x028b934bad0fb5c0ull, 0xef8558bb9cb1db03ull},  // 92 cover from right
    {0x21c2cf0cd07936adull, 0x64f6a54909ccf833ull, 0x72028955d8999926ull, 0x87b4e630a04fa683ull},  // 93 cover from top
    {0x8365dd7b502ada65ull, 0xfa2ba4b28e25cd63ull, 0xd6f1dad539b032b2ull, 0xa60cec3f94334983ull},  // 94 cover from bottom
    {0xd5fa90f51dc83c97ull, 0x7709303d63b30193ull, 0x8bce694e6f39dfc2ull, 0x1f59994ecfd757bbull},  // 95 cover from top left
    {0xfcfc423c05186d9bull, 0x5110ad3b6f062993ull, 0x82e61986f3933232ull, 0x032333559a83c4a3ull},  // 96 cover from top right
    {0xeb7595dde0233833ull, 0x2ddb3193f546401bull, 0x571164ecae4250deull, 0xa2736c02a1aafb13ull},  // 97 cover from bottom left
    {0x66c527fa4d06bfa7ull, 0x88ea08d68fd6527bull, 0x14b3c752a3ac6436ull, 0x3d68e378be2c73bbull},  // 98 cover from bottom right
    {0x29d233ed9f326db1ull, 0x86798b477a511273ull, 0xe52a7a8e8db5f1b0ull, 0x428f146a20ec4dd3ull},  // 99 uncover to the right
    {0x4c775be630c37a31ull, 0x2ac633c4d5310d43ull, 0x178e1829fabbd844ull, 0x473dd409a09179b3ull},  // 100 uncover to the left
    {0xadc020545a07bafdull, 0x98a8e6ab42105db3ull, 0xf4504b16857c265aull, 0x9aad2dfbf3de8583ull},  // 101 uncover downwards
    {0xb3d34c98a6504ee5ull, 0xc04c146c6a851b13ull, 0x4f817e9737a9d4a2ull, 0x65011a6b7fde9583ull},  // 102 uncover upwards
    {0x0209a92f66b1b7f9ull, 0x8eab33062a1f97fbull, 0xb59dad8370d742c2ull, 0xb7bdd720441900c3ull},  // 103 cross-fade
    {0xdde8957fd09a2550ull, 0x0424bb99ee8a0275ull, 0x523bc8dc75121318ull, 0xd8ea684f59a1f1c4ull},  // 104 fade through the background
    {0x1328d5d9b062e239ull, 0x5377cc68c2ccbb8eull, 0x2cc931e8b555a339ull, 0x7397d6ae76e7016aull},  // 105 fade through white
    {0x19193a6d63dd08eeull, 0x3fb0d0684562f669ull, 0xce503f5398c3c064ull, 0xf06d8c55870bf72eull},  // 106 fade through black
    {0x7f6998d809fda683ull, 0xc53e8fac88d5209bull, 0x0dd188993bd173e1ull, 0xb3a99a51f00bb3f9ull},  // 107 zoom in
    {0x5cf51a1a719ef33bull, 0xeb0c207110d04327ull, 0xa6b1ff88ab3fec2eull, 0x508fd1d394e36adbull},  // 108 zoom from top left
    {0x65357e560ec98427ull, 0x8b447923079942c3ull, 0x1a17613e36a23c56ull, 0xf0614b23c6006777ull},  // 109 zoom from bottom right
    {0x05fa444f1c07e1efull, 0xdc94794d7e710ce3ull, 0xe707bc8f222dbc81ull, 0xa2ef1ebf22233d99ull},  // 110 zoom out
    {0xa39a83e64fff57a1ull, 0xe5fc89a103ae6883ull, 0x19decd7c95c84dd2ull, 0x11c78960b9c12e7bull},  // 111 stretch across
    {0x30e404355ea0612full, 0x48396311ccccb3c3ull, 0x3e58e9037ac3c24eull, 0x950d673fe4582483ull},  // 112 stretch down
    {0x75abcff8b83b2531ull, 0x402ddc3489c0aae7ull, 0x0c2d74b3944cf376ull, 0xd4eeb467f0144e03ull},  // 113 unroll from left
    {0xb42611a6fb459d69ull, 0xa69a813a71dc7fa7ull, 0x37b1328ae2bf701aull, 0x72d3ebdd49cf1703ull},  // 114 unroll from right
    {0x911e16405e390f3bull, 0x62330ca9f85a59abull, 0x38463cbaaa0f2a64ull, 0xdc47993693898a03ull},  // 115 unroll from top
    {0x082162cbed166093ull, 0x504dd59c0da3eba3ull, 0x40bcb32b0581c490ull, 0x0494b6dac5b1ab03ull},  // 116 unroll from bottom
    {0x2676c5190ae8a641ull, 0x70dc27167b1ffebbull, 0x159f5783a120f0bcull, 0x51505613629ececbull},  // 117 squeeze across
    {0x1a8d3266dc802bb1ull, 0x633f50ec2459999bull, 0x7749d409c0297cf2ull, 0xd84d1264ca9aa403ull},  // 118 squeeze down
    {0x63b688c4255795f1ull, 0xe90eed44786f9d83ull, 0xad807ee0c108e63bull, 0x95d3817a5e801ef4ull},  // 119 mosaic
    {0x85e0b6f9e3cd8997ull, 0x0e9ab7d9150d1235ull, 0x3b621cf1155e3b26ull, 0x1473e8c78996b8c3ull},  // 120 flip across
    {0x85e3a318a4765711ull, 0x40d24e95715678c3ull, 0xf5350bee43bc130bull, 0xfe5fcaa6c04bcc03ull},  // 121 flip down
    {0x56d036af1c953dadull, 0xaebd009895330c23ull, 0xed1ec500f8e0b96eull, 0xad5e7a8fe517acb3ull},  // 122 doors open
    {0x8b5611a3fc6e878full, 0xf1d83f5b38e95903ull, 0x02eddb1cd372894bull, 0xcc74873608d51683ull},  // 123 doors open down
    {0xe36cebaf09715a85ull, 0x85f989e78b9f5363ull, 0x2b22519b92b43c3eull, 0xc5545fd0fd554f33ull},  // 124 doors close
    {0xf98a7a31c28377ebull, 0x89ff71726a2514c3ull, 0xf31296307c2660b5ull, 0xfed70664c4627683ull},  // 125 doors close down
    {0xb6ebf4ab36668b09ull, 0x5f206eedfdc7c4bbull, 0xe622e69f8fc91110ull, 0x00f8ca056718b5e3ull},  // 126 comb slide across
    {0x70c1cf396a6625bdull, 0x9cf0b1cd0a87dda3ull, 0x9b361f5d1695770aull, 0xd2864c7298bb1063ull},  // 127 comb slide down
};

}  // namespace

TEST_CASE("Effect digests: every effect draws exactly the frames it was first written to draw") {
    for (int style = 1; style <= kEffectCount; ++style) {
        const Effect& effect = *effectForStyle(style);
        CAPTURE(style);
        CAPTURE(effect.name);
        for (int k = 0; k < 4; ++k) {
            CAPTURE(kCases[k].name);
            CHECK(transitionDigest(effect, kCases[k]) == kDigests[style - 1][k]);
        }
    }
}
