// A clip class: the player calls onLoad when a clip of a symbol linked to it appears.
class com.site.Base extends MovieClip {
    function Base() {
        trace("Base constructor for " + _name);
    }

    function onLoad():Void {
        trace("loaded: " + describe());
    }

    function describe():String {
        return "a base clip";
    }
}
