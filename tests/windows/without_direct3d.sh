# Runs a Windows scenario with Wine's Direct3D set to a renderer this machine cannot start
# (Vulkan, for which no driver is installed), so that the system refuses every program a
# DXGI factory, as a Windows session without a working graphics stack does. The window
# must appear, fill in and repaint all the same.
# usage: without_direct3d.sh <scenario script> [arguments...]
for folder in /usr/share/vulkan/icd.d /etc/vulkan/icd.d; do
    if compgen -G "$folder/*.json" >/dev/null; then
        echo "FAIL a Vulkan driver is installed ($folder): Wine's Direct3D would start, and this run would not show a refused factory"
        exit 1
    fi
done
export WINE_D3D_CONFIG=renderer=vulkan
exec bash "$@"
