# The fuzz targets as <name>:<source>. The name is also the folder of the target's corpus under
# fuzz/corpus/ and gives the program <name>_fuzzer. Read by fuzz/CMakeLists.txt (the libFuzzer
# programs) and by tests/fuzz/test.cmake (the corpus replay test).
set(VARNETH_FUZZ_TARGETS
    xml:XmlParserFuzzer.cpp
    language_file:LanguageFileFuzzer.cpp
    catalogue:CatalogueFuzzer.cpp
    settings_file:SettingsFileFuzzer.cpp
    device_state:DeviceStateFuzzer.cpp
    firmware:FirmwareFuzzer.cpp
    receiver_query:ReceiverQueryFuzzer.cpp
    notification:NotificationFuzzer.cpp
    profile_import:ProfileImportFuzzer.cpp
    macro_import:MacroImportFuzzer.cpp)
