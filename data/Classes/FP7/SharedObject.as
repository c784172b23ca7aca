// Flash Player 7's SharedObject: data kept on the user's computer or a server.
// A declaration for the compiler: the player itself defines the class.
dynamic intrinsic class SharedObject {
    var data:Object;
    static function getLocal(name:String, localPath:String):SharedObject;
    static function getRemote(name:String, remotePath:String, persistence:Object):SharedObject;
    function clear():Void;
    function close():Void;
    function connect(connection:NetConnection):Boolean;
    function flush(minDiskSpace:Number):Object;
    function getSize():Number;
    function send(handlerName:String, ...args):Void;
    function setFps(updatesPerSecond:Number):Boolean;
    function onStatus(info:Object):Void;
    function onSync(changes:Array):Void;
}
