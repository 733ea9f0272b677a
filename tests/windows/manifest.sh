# The application manifest as Windows finds it in each program: read back from the built
# executable's resources (type 24, RT_MANIFEST, id 1) with the MinGW resource compiler,
# and each declaration checked in the namespace Windows reads it from (one in another
# namespace is silently ignored by Windows).
# usage: manifest.sh <windres> <program.exe>...
source "$(dirname "$0")/../system/lib.sh"
windres=$1
shift

# manifest_of <program.exe>: the manifest's text. windres writes the resource as a run of
# C strings, quotes doubled and line ends as \n.
manifest_of() {
    "$windres" -i "$1" -O rc 2>/dev/null |
        sed -n '/^1 24 /,/^END/p' | sed '1,2d;$d' | sed 's/^ *"//; s/"$//; s/""/"/g' |
        tr -d '\n' | { IFS= read -r -d '' text; printf '%b' "$text"; }
}

# value <xpath>: what the XPath finds in the manifest.
value() { xmllint --xpath "$1" "$manifest" 2>/dev/null; }
element() { echo "*[local-name()='$1' and namespace-uri()='$2']"; }

asm_v1=urn:schemas-microsoft-com:asm.v1
asm_v3=urn:schemas-microsoft-com:asm.v3
settings_2005=http://schemas.microsoft.com/SMI/2005/WindowsSettings
settings_2016=http://schemas.microsoft.com/SMI/2016/WindowsSettings
compatibility=urn:schemas-microsoft-com:compatibility.v1
supported_os=(
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a} Windows 10 and 11"
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78} Windows 8.1"
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38} Windows 8"
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a} Windows 7"
)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for program in "$@"; do
    name=$(basename "$program")
    manifest="$scratch/$name.manifest"
    manifest_of "$program" >"$manifest"
    expect "$name: a manifest, well formed" yes "$([ -s "$manifest" ] && xmllint --noout "$manifest" 2>/dev/null && echo yes)"
    expect "$name: the assembly" 1 "$(value "count(/$(element assembly $asm_v1))")"
    expect "$name: per-monitor v2 DPI awareness" "PerMonitorV2, PerMonitor" \
        "$(value "string(/$(element assembly $asm_v1)/$(element application $asm_v3)/$(element windowsSettings $asm_v3)/$(element dpiAwareness $settings_2016))")"
    expect "$name: the per-monitor fallback before Windows 10 1607" true/pm \
        "$(value "string(/$(element assembly $asm_v1)/$(element application $asm_v3)/$(element windowsSettings $asm_v3)/$(element dpiAware $settings_2005))")"
    for os in "${supported_os[@]}"; do
        read -r id version <<<"$os"
        expect "$name: supports $version" 1 \
            "$(value "count(/$(element assembly $asm_v1)/$(element compatibility $compatibility)/$(element application $compatibility)/$(element supportedOS $compatibility)[@Id='$id'])")"
    done
    expect "$name: runs as the user who starts it" asInvoker \
        "$(value "string(/$(element assembly $asm_v1)/$(element trustInfo $asm_v3)//$(element requestedExecutionLevel $asm_v3)/@level)")"
    controls="/$(element assembly $asm_v1)/$(element dependency $asm_v1)/$(element dependentAssembly $asm_v1)/$(element assemblyIdentity $asm_v1)"
    expect "$name: common controls 6" "Microsoft.Windows.Common-Controls 6.0.0.0 6595b64144ccf1df" \
        "$(value "concat(string($controls/@name), ' ', string($controls/@version), ' ', string($controls/@publicKeyToken))")"
done
finish
