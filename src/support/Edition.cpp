/*
 * Defines the eight edition constants, each built in the field order of Edition, and lists them in
 * kAll, which All exposes as a span and Find searches by deliverable name. Each revision-2
 * constant shares its host-side values with the revision-1 constant of the same host edition: the
 * interface and callback identifiers, the host library fields and the settings key. It differs in
 * its deliverable name, type library, ProgID and its own class, library and default-interface
 * identifiers. k2017 and k2017_2 are built on HostEdition::k2016, so their Version text, class
 * names and settings key follow that edition.
 */
#include "support/Edition.h"

#include <array>

namespace plumeta::editions {

// The host kit's libraries: the 2018 edition's host names its library
// "OrvoSigInterfaces"; the 2014, 2015 and 2016 hosts leave the names of theirs
// open, and our host kit calls them "OrvoESigInterfaces2014",
// "OrvoESigInterfaces2015" and "OrvoESigInterfaces2016" (after the interface
// IESigDevice they declare and the host edition).

namespace {
// Each doubled escape in these literals yields two backslash characters in the string, the form
// the settings_key field calls for; kKey2016 serves both k2017 deliverables.
constexpr StringView kKey2018 = u"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2018\\\\Properties";
constexpr StringView kKey2015 = u"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2015\\\\Properties";
constexpr StringView kKey2014 = u"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2014\\\\Properties";
constexpr StringView kKey2016 = u"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2016\\\\Properties";
}  // namespace

// Revision 2 of the HostEdition::k2018 deliverable; host_library and host_kit_library hold the
// same name because this host fixes its library's name.
const Edition k2018_2{u"PlumetaZEVDevice2018_2",
                      HostEdition::k2018,
                      2,
                      u"PlumetaZEVDevice",
                      u"_PlumetaZEVDevice",
                      u"ISigDevice",
                      u"ISigDevice_",
                      u"PlumetaZEV2",
                      u"PlumetaZEV2.PlumetaZEVDevice",
                      u"04047B91-04DD-40C3-9810-4EB2D0CABF48",
                      u"409CA3DF-512C-4D8F-9DB0-4314AB00FBCC",
                      u"0D4B960F-5175-4938-AA60-056D1A547220",
                      u"382AB7C7-0D65-41DA-B4E2-2F5FB1435509",
                      u"2585182D-7628-4C8C-A54F-7D9D765368DA",
                      u"OrvoSigInterfaces",
                      u"DF30DA93-5350-4ACE-80B1-67ACC5FFD3DD",
                      u"1.0",
                      u"OrvoSigInterfaces",
                      kKey2018};

// host_library is empty because this host leaves its library's name open, and host_kit_library
// carries our host kit's name instead; the same holds for k2014_2, k2017_2 and the revision-1
// entries of those host editions.
const Edition k2015_2{u"PlumetaZEVDevice2015_2",
                      HostEdition::k2015,
                      2,
                      u"PlumetaZEVDevice2015",
                      u"_PlumetaZEVDevice2015",
                      u"IESigDevice",
                      u"IESigDevice_",
                      u"PlumetaZEV2",
                      u"PlumetaZEV2.PlumetaZEVDevice2015",
                      u"CFF5676C-283B-4DE5-B058-15436188A7EC",
                      u"E6C81609-2094-48B2-AA86-5CBE5CBB4D9E",
                      u"9F1E3F7C-DC56-491B-A646-BC7950E9BA57",
                      u"1F954FEB-2DDD-4E14-9401-4ABDF6A23B2C",
                      u"B62D52EA-31D9-4268-A43B-3634F224905A",
                      u"",
                      u"0245CF2C-B5F2-44A1-BA87-521E4EE1D608",
                      u"1.0",
                      u"OrvoESigInterfaces2015",
                      kKey2015};

// The two k2014 entries are the only ones whose host library version is 1.1 rather than 1.0; the
// revision-1 k2014 below repeats the same interface, callback and host library identifiers.
const Edition k2014_2{u"PlumetaZEVDevice2014_2",
                      HostEdition::k2014,
                      2,
                      u"PlumetaZEVDevice2014",
                      u"_PlumetaZEVDevice2014",
                      u"IESigDevice",
                      u"IESigDevice_",
                      u"PlumetaZEV2",
                      u"PlumetaZEV2.PlumetaZEVDevice2014",
                      u"EA2A0D02-9F80-4AC8-9C94-41E89790753A",
                      u"A3B714E2-EBF1-40CE-ACF1-A904263AC625",
                      u"59FB1019-0B4C-42BE-846D-B5B1AED4A65C",
                      u"7141D09F-A4E3-4142-A151-FEE1461DBC87",
                      u"870441B0-EE53-470D-8A9C-30BCD43630FB",
                      u"",
                      u"EDD422F0-34C7-4CAE-B79C-44A2C9A77E75",
                      u"1.1",
                      u"OrvoESigInterfaces2014",
                      kKey2014};

// Named for 2017 but built on HostEdition::k2016, so its class names, ProgID suffix, host kit
// library and settings key are those of that host edition.
const Edition k2017_2{u"PlumetaZEVDevice2017_2",
                      HostEdition::k2016,
                      2,
                      u"PlumetaZEVDevice2016",
                      u"_PlumetaZEVDevice2016",
                      u"IESigDevice",
                      u"IESigDevice_",
                      u"PlumetaZEV2",
                      u"PlumetaZEV2.PlumetaZEVDevice2016",
                      u"9D28BB15-5960-46EC-A41D-99C69875824C",
                      u"FD93AEE3-2210-47C0-834D-A8CA00D10F7E",
                      u"BE0E89C8-0D5A-4AF0-BE00-F714582EE283",
                      u"12FE9DB1-F463-4332-A0EF-730B638849EA",
                      u"6B106C04-289A-44DD-87A6-37ED7C0B5B78",
                      u"",
                      u"2181DD21-F03C-4C2B-9B12-9A2AEEA73D13",
                      u"1.0",
                      u"OrvoESigInterfaces2016",
                      kKey2016};

// Revision-1 entries start here: type library PlumetaZEV instead of PlumetaZEV2, with their own
// class, library and default-interface identifiers.
const Edition k2014{u"PlumetaZEVDevice2014",
                    HostEdition::k2014,
                    1,
                    u"PlumetaZEVDevice2014",
                    u"_PlumetaZEVDevice2014",
                    u"IESigDevice",
                    u"IESigDevice_",
                    u"PlumetaZEV",
                    u"PlumetaZEV.PlumetaZEVDevice2014",
                    u"661E24D7-DBE9-431C-AFF4-B1FA3615E96D",
                    u"D7E32A30-5CC0-4C3A-A703-A419FB50D6F2",
                    u"6254F783-AE20-40A8-940F-37158ED5F4C9",
                    u"7141D09F-A4E3-4142-A151-FEE1461DBC87",
                    u"870441B0-EE53-470D-8A9C-30BCD43630FB",
                    u"",
                    u"EDD422F0-34C7-4CAE-B79C-44A2C9A77E75",
                    u"1.1",
                    u"OrvoESigInterfaces2014",
                    kKey2014};

const Edition k2015{u"PlumetaZEVDevice2015",
                    HostEdition::k2015,
                    1,
                    u"PlumetaZEVDevice2015",
                    u"_PlumetaZEVDevice2015",
                    u"IESigDevice",
                    u"IESigDevice_",
                    u"PlumetaZEV",
                    u"PlumetaZEV.PlumetaZEVDevice2015",
                    u"1E8E15A3-1008-478D-BB9B-1D06E6AF41FA",
                    u"94FD4932-82C2-4021-B978-A867AEA7D689",
                    u"EA09C0DC-AC07-4C28-A63F-11757018D5D5",
                    u"1F954FEB-2DDD-4E14-9401-4ABDF6A23B2C",
                    u"B62D52EA-31D9-4268-A43B-3634F224905A",
                    u"",
                    u"0245CF2C-B5F2-44A1-BA87-521E4EE1D608",
                    u"1.0",
                    u"OrvoESigInterfaces2015",
                    kKey2015};

const Edition k2017{u"PlumetaZEVDevice2017",
                    HostEdition::k2016,
                    1,
                    u"PlumetaZEVDevice2016",
                    u"_PlumetaZEVDevice2016",
                    u"IESigDevice",
                    u"IESigDevice_",
                    u"PlumetaZEV",
                    u"PlumetaZEV.PlumetaZEVDevice2016",
                    u"AE343D60-ABCE-4C2E-8840-B5B071C3F00D",
                    u"68F21E0B-D235-4143-8B3E-092C5DCB46D5",
                    u"B7CCFD98-804D-4E5F-8959-EE9451731FEE",
                    u"12FE9DB1-F463-4332-A0EF-730B638849EA",
                    u"6B106C04-289A-44DD-87A6-37ED7C0B5B78",
                    u"",
                    u"2181DD21-F03C-4C2B-9B12-9A2AEEA73D13",
                    u"1.0",
                    u"OrvoESigInterfaces2016",
                    kKey2016};

// The k2018 host edition is the only one whose interface and method prefix lack the E (ISigDevice,
// ISigDevice_) and whose class name carries no edition suffix.
const Edition k2018{u"PlumetaZEVDevice2018",
                    HostEdition::k2018,
                    1,
                    u"PlumetaZEVDevice",
                    u"_PlumetaZEVDevice",
                    u"ISigDevice",
                    u"ISigDevice_",
                    u"PlumetaZEV",
                    u"PlumetaZEV.PlumetaZEVDevice",
                    u"58E6E7A2-B554-4079-B7B3-DA8CE8F96C27",
                    u"6C6BF142-A5AF-4E4C-8688-E9CB85C69B81",
                    u"134FBBE7-3681-43B6-B5BA-38BED4FB57DB",
                    u"382AB7C7-0D65-41DA-B4E2-2F5FB1435509",
                    u"2585182D-7628-4C8C-A54F-7D9D765368DA",
                    u"OrvoSigInterfaces",
                    u"DF30DA93-5350-4ACE-80B1-67ACC5FFD3DD",
                    u"1.0",
                    u"OrvoSigInterfaces",
                    kKey2018};

namespace {
// The order matches the declarations in the header and is what All returns; Find takes the first
// match, and because every deliverable name here is distinct, the order does not change its
// result. The pointers refer to namespace-scope objects, so they stay valid for the whole run.
constexpr std::array<const Edition*, 8> kAll{&k2018_2, &k2015_2, &k2014_2, &k2017_2,
                                             &k2014,   &k2015,   &k2017,   &k2018};
}  // namespace

// Returns a view of the static array, not a copy; callers see the eight pointers in kAll order.
std::span<const Edition* const> All() { return kAll; }

// Walks kAll comparing the deliverable string. For example, Find(u"PlumetaZEVDevice2017_2") yields
// &k2017_2, while a class name such as PlumetaZEVDevice2016 matches no deliverable and gives null.
const Edition* Find(StringView deliverable) {
  for (const Edition* e : kAll) {
    if (e->deliverable == deliverable) return e;
  }
  return nullptr;
}

}  // namespace plumeta::editions
